#pragma once

namespace dravex {

// Some libraries (the start of Qt's GUI among them) return with the upper halves of the AVX
// registers still in use. Until the next VZEROUPPER every SSE instruction then waits on them, and
// exp() and the conversions of the fitter and the list-mode reader take four times as long or more.
// Long calculations call this before they start, and again whenever the user interface has run.
void ReleaseUpperVectorState();

}  // namespace dravex
