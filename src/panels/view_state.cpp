/*
 * Keeps the single view record, created on the first call and handed out by reference, so a change
 * made through it is seen by every caller.
 */
#include "panels/view_state.h"

ViewState& View() {
  static ViewState view;
  return view;
}
