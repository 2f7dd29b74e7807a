// A small window that hosts one Adjust function for its tests, with the window's shared
// controls (tool column, histogram frame and histograms, preview view, and over the view a
// hidden picture box for the colour-balance grid) and a picture the test
// makes pixel by pixel. It records the history states the function pushes and keeps the
// function's settings as the window does: a stored item when the test gives one, the defaults
// otherwise.
#pragma once

#include <string>
#include <vector>

#include "adjust/adjust_function.h"
#include "adjust/adjust_function_host.h"
#include "adjust/adjust_pictures.h"
#include "controls/histogram.h"
#include "edit_view/zan_zoom.h"
#include "platform/forms/application.h"
#include "platform/forms/form.h"
#include "platform/forms/user_control.h"

namespace korvo::testing {

class Function_Test_Window final : public platform::Form, public Adjust_Function_Host {
 public:
  explicit Function_Test_Window(Adjust_Function& function)
      : platform::Form("Function_Test_Window"), function_(function) {}
  ~Function_Test_Window() override {
    pictures_.Release();
    if (Loaded()) Unload();
  }

  // Loads the window, takes picture (a counted bitmap, handed over; null for none) with the
  // stored item (empty for none) and starts the function on it.
  void Open(platform::HBITMAP picture, std::string stored = {}) {
    Load();
    stored_ = std::move(stored);
    pictures_.Build({1});
    pictures_.Load([picture](std::int32_t) { return picture; });
    function_.Initialize(*this);
  }
  // The picture loaded again, as stepping to it does.
  void Reload() {
    pictures_.Load([](std::int32_t) { return platform::HBITMAP{}; });
    Initialize_Picture_History();
    function_.Picture_Loaded(*this);
    function_.Preview(*this);
  }

  std::vector<std::string> history;
  std::int32_t sample_range = 0;
  std::int32_t results_shown = 0;
  bool setting_controls = false;
  bool setting_up = false;

  platform::Ctl<platform::Frame> Tool_Top_Frame, Histogram_Frame, Function_Frame;
  platform::Ctl<zanHistogram> Original_Histogram, Adjusted_Histogram;
  platform::Ctl<platform::Label> Data_Label;
  platform::Ctl<zanZoom> View;
  platform::Ctl<platform::PictureBox> Grid;

  // Adjust_Function_Host.
  Adjust_Pictures& Pictures() override { return pictures_; }
  zanZoom_Interface& Shown_Picture_View() override { return *View; }
  void Push_History_State() override { history.push_back(function_.Build_Item()); }
  void Initialize_Picture_History() override {
    if (stored_.empty() || !function_.Parse_Item(stored_)) function_.Set_Default_Settings({});
    history.clear();
    Push_History_State();
    setting_controls = true;
    function_.Show_Settings(*this);
    setting_controls = false;
  }
  void Show_Result() override { ++results_shown; }
  bool Setting_Controls() const override { return setting_controls; }
  bool Setting_Up() const override { return setting_up; }
  const Adjust_Function* Active_Function() const override { return &function_; }
  std::int32_t Return_Sample_Radius() const override { return sample_range; }
  Adjust_Shared_Controls Shared_Controls() override {
    return {*this,        *Tool_Top_Frame,    *Histogram_Frame, *Original_Histogram,
            *Adjusted_Histogram, *Data_Label, *View, *View};
  }
  Adjust_Balance_Controls Balance_Controls() override { return {Grid.get(), View.get(), nullptr, nullptr}; }

 protected:
  void create_controls() override {
    const float px = static_cast<float>(platform::Screen::TwipsPerPixelX());
    Move(0, 0, 800 * px, 600 * px);
    const auto frame = [&](const char* name, int left, int top, int width, int height) {
      platform::Ctl<platform::Frame> made = add<platform::Frame>(*this, name);
      made->set_Caption("");
      made->Move(left * px, top * px, width * px, height * px);
      return made;
    };
    Tool_Top_Frame = frame("Tool_Top_Frame", 0, 0, 290, 565);
    Function_Frame = frame("Function_Frame", 0, 60, 290, 367);
    Histogram_Frame = frame("Histogram_Frame", 0, 198, 290, 148);
    Original_Histogram = platform::add_user_control<zanHistogram>(*this, *Histogram_Frame,
                                                                  "Original_Histogram", {});
    Original_Histogram->Move(15 * px, 15 * px, 260 * px, 64 * px);
    Adjusted_Histogram = platform::add_user_control<zanHistogram>(*this, *Histogram_Frame,
                                                                  "Adjusted_Histogram", {});
    Adjusted_Histogram->Move(15 * px, 81 * px, 260 * px, 64 * px);
    Data_Label = add<platform::Label>(*Histogram_Frame, "Data_Label");
    View = platform::add_user_control<zanZoom>(*this, *this, "View", {});
    View->Move(291 * px, 0, 500 * px, 500 * px);
    Grid = add<platform::PictureBox>(*this, "Grid");
    Grid->set_Visible(false);
    Grid->Move(291 * px, 0, 500 * px, 500 * px);
    function_.Create_Controls(*this, *Function_Frame);
  }

 private:
  Adjust_Function& function_;
  Adjust_Pictures pictures_;
  std::string stored_;
};

}  // namespace korvo::testing
