// The Text view's key bar. Two labels name the action their key will take:
// F2 "Unwrap" or "Wrap", Ctrl-F6 "TabOff" or "Tab On".
#pragma once

#include "console/key_bar.h"
#include "state/text_settings.h"
#include "views/view_keys.h"

namespace vorn {

// The labels as the settings and the conditions stand now.
ViewKeyBar TextKeyBar(KeyWhen holding, const TextSettings& settings);

}  // namespace vorn
