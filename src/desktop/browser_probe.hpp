#pragma once
// A browser build's state read-out for the page's smoke test (see the .cpp).
namespace kb {
class Runtime;
}

namespace kb::desktop {

// The runtime kickabout_state() reads; nullptr when none runs.
void SetProbedRuntime(Runtime* rt);

}  // namespace kb::desktop
