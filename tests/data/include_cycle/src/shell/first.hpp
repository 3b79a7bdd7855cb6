#pragma once
// Two modules that use each other through their sources: the layer check must report the cycle.
