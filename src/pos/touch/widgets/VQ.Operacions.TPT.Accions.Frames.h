#pragma once
// The frames the touch sale window's buttons open: the search button by position and the
// process buttons by operation code.
class TVQTPT;

namespace tpt {
// The search button: the customer search on the customer number, the article search in the
// lines. False when the position has no search frame.
bool ObraFrameCerca(TVQTPT& parFinestra);
// The process buttons (customer, new customer, reprint, pending documents). False when the
// operation opens no frame here.
bool ObraFrameProces(TVQTPT& parFinestra, int parTag);
}  // namespace tpt
