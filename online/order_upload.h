// The order upload after a finished round: ReqUploadOrder sends the whole
// list "s_order" and ResUploadOrder empties it on success. The stand-in sends
// nothing and leaves the list as it is; the order upload replaces it.
#pragma once

namespace velk {

class OrderUpload {
 public:
  virtual ~OrderUpload() = default;
  // ReqUploadOrder with ResUploadOrder as its answer handler.
  virtual void ReqUploadOrder() = 0;
};

// Does nothing: the stand-in until the order upload exists.
class NoOrderUpload : public OrderUpload {
 public:
  void ReqUploadOrder() override {}
};

}  // namespace velk
