/*
 * Hands the title to the backend as a string of its own.
 */
#include "platform/window_title.h"

#include <string>

#include "platform/backend.h"

void SetWindowTitle(std::string_view title) {
  BackendSetTitle(std::string(title));
}
