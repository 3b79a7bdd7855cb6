#pragma once
// Three modules that reach each other only round a loop (ball -> phase ->
// player -> ball), and one above them that is in no cycle itself.
