// For the graph editor's tests: a form whose picture box, scaled in pixels, is the graph, and
// which forwards the box's paint and mouse events as the colour-correction window does.
#pragma once

#include <cstdint>

#include "picture_ops/graph/tone_curve_graph.h"
#include "picture_ops/tone_curve.h"
#include "platform/forms/controls.h"
#include "platform/forms/form.h"

namespace korvo::testing {

class Graph_Host_Form : public platform::Form {
 public:
  // The box's inside in pixels; the form leaves room around it.
  Graph_Host_Form(int width, int height) : Form("Graph_Host_Form"), width_(width), height_(height) {}
  platform::Ctl<platform::PictureBox> Map_Picture;
  int opened_states = 0;
  int discarded_states = 0;

  void create_controls() override {
    set_Caption("Tone curve");
    Move(0, 0, static_cast<float>((width_ + 40) * 15), static_cast<float>((height_ + 60) * 15));
    set_ScaleMode(platform::vbPixels);
    Map_Picture = add<platform::PictureBox>(*this, "Map_Picture");
    Map_Picture->set_BorderStyle(0);
    Map_Picture->set_ScaleMode(platform::vbPixels);
    Map_Picture->set_BackColor(0xFFFFFF);
    Map_Picture->Move(10, 10, static_cast<float>(width_), static_cast<float>(height_));
    Map_Picture->Paint.connect([] { Refresh_Map_Picture(); });
    Map_Picture->MouseDown.connect([this](int button, int shift, float x, float y) {
      if (button != platform::vbLeftButton) return;
      pressed_ = Map_Picture_Mouse_Down(static_cast<std::int16_t>(button),
                                        static_cast<std::int16_t>(shift), x, y);
      opened_ = false;
      changed_ = false;
    });
    // The first move of a drag opens a history state; a drag that changed nothing drops it.
    Map_Picture->MouseMove.connect([this](int button, int shift, float x, float y) {
      if (button != 0 && button != platform::vbLeftButton) return;
      if (button == platform::vbLeftButton && pressed_ && !opened_) {
        Push_Map_History();
        ++opened_states;
        opened_ = true;
      }
      if (Map_Picture_Mouse_Move(static_cast<std::int16_t>(button), static_cast<std::int16_t>(shift), x, y)) {
        changed_ = true;
      }
    });
    Map_Picture->MouseUp.connect([this](int button, int shift, float x, float y) {
      if (button != platform::vbLeftButton) return;
      Map_Picture_Mouse_Up(static_cast<std::int16_t>(button), static_cast<std::int16_t>(shift), x, y);
      if (opened_ && !changed_) {
        Discard_Map_History_State();
        ++discarded_states;
      }
      pressed_ = opened_ = changed_ = false;
    });
  }

 private:
  int width_;
  int height_;
  bool pressed_ = false;
  bool opened_ = false;
  bool changed_ = false;
};

}  // namespace korvo::testing
