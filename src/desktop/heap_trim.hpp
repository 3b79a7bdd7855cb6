#pragma once
// Gives the heap's free pages back to the system.
//
// A windowed match on a software rasteriser frees and allocates the driver's
// per-frame blocks (its binned scene, tens of 64 KB blocks a frame) between
// the game's and the driver's long-lived ones. What is in use stays level, but
// the free space between those blocks keeps its pages: the resident size
// grows by about a megabyte every few hundred frames. Returning the free pages
// now and then keeps it level. Elsewhere (a browser's memory never shrinks)
// this does nothing.
namespace kb::desktop {

void ReturnFreeHeapPages();

}  // namespace kb::desktop
