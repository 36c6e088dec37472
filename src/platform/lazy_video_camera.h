// The own camera made when it is first needed. Looking for cameras loads the
// multimedia back end, which neither the table's first paint nor the login
// frame needs: the client makes the camera once it has logged in (Make), or
// earlier when the table asks anything of it.
#pragma once

#include "platform/video.h"

#include <functional>
#include <memory>

namespace mj {

class LazyVideoCamera : public VideoCamera, private VideoCameraEvents {
 public:
  explicit LazyVideoCamera(std::function<std::unique_ptr<VideoCamera>()> make) : make_(std::move(make)) {}

  // Makes the camera now, unless it is made already.
  void Make() const {
    if (camera_) return;
    camera_ = make_ ? make_() : nullptr;
    if (!camera_) camera_ = std::make_unique<NullVideoCamera>();
    camera_->SetEvents(const_cast<LazyVideoCamera *>(this));
  }
  bool made() const { return camera_ != nullptr; }

  void StartCamera() override { Get().StartCamera(); }
  void SetCameraSwitch1(bool on) override { Get().SetCameraSwitch1(on); }
  void SetCameraSwitch2(bool on) override { Get().SetCameraSwitch2(on); }
  void SetCameraSwitch4(bool on) override { Get().SetCameraSwitch4(on); }
  void SetFrameKind(int kind) override { Get().SetFrameKind(kind); }
  int FrameKind() const override { return Get().FrameKind(); }
  QByteArray FormatInfo() const override { return Get().FormatInfo(); }
  int OpenCapture() override { return Get().OpenCapture(); }
  // A camera never made was never started: nothing to stop or close.
  void StopCapture() override {
    if (camera_) camera_->StopCapture();
  }
  void CloseCamera() override {
    if (camera_) camera_->CloseCamera();
  }

 private:
  VideoCamera &Get() const {
    Make();
    return *camera_;
  }
  // The made camera's frames go to whoever listens to this one.
  void FrameCaptured(const QByteArray &frame) override {
    if (events_ != nullptr) events_->FrameCaptured(frame);
  }

  std::function<std::unique_ptr<VideoCamera>()> make_;
  mutable std::unique_ptr<VideoCamera> camera_;
};

}  // namespace mj
