#pragma once
// Finding an object by the name its scene gave it, across the loaded scenes,
// for the places that know an object only by that name.
#include <string>

namespace kb {

class GameObject;
class Runtime;

enum class HiddenObjects { Skip, Include };

// The first object called `name` in the loaded scenes (in load and creation
// order), or null. Destroyed objects are never found; hidden ones (not active
// in the hierarchy) only with HiddenObjects::Include.
GameObject* FindObjectByName(const Runtime& rt, const std::string& name,
                             HiddenObjects hidden = HiddenObjects::Skip);

}  // namespace kb
