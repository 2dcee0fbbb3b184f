// New model names of the old driver's device names, firm by firm.
#ifndef MODEL_FROM_PID_H
#define MODEL_FROM_PID_H

#include <string>

namespace updater {

// Model part of a converted device name, from the product-id text of an old name. A product id shorter
// than the characters a stem reads simply leaves those characters out of the stem.
std::string zt_model_from_pid(const char* pid);
std::string mk_model_from_pid(const char* pid);
std::string pnr_model_from_pid(const char* pid);

// The whole converted name of an old device name: the firm's prefix and its rule applied to the text after
// the model-series fragment; "" for a name starting with a byte of 128 or above and no firm; the old name
// itself otherwise.
std::string device_name_from_old_name(const std::string& old_name);

}  // namespace updater

#endif
