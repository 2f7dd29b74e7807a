// zanGeometricSelection: the shape-selection engine of every editing view. It holds one vector
// shape (rectangle, circle, ellipse, quadrilateral, line, polyline, polyspline or point) as a
// list of points in image coordinates over a zanPicture, together with the options the host
// windows set, and raises the events the editing view forwards to them.
//
// Shape codes: 0 none, 1 rectangle, 2 circle, 3 ellipse, 4 quadrilateral, 5 line, 6 polyline,
// 7 polyspline, 8 point. Point lists are 1-based as the program's arrays are: Points[0] is
// never used, and Points always holds at least Point_Count + 1 entries.
//
// Values follow the program's types: Long int32_t, Single float, Integer int16_t, Byte uint8_t,
// Boolean bool. None of the members reports an error: indices outside the points in use are
// ignored, and without a picture nothing is drawn.
//
// Ownership: the object owns its points and its stamp; it references, and never owns, the
// picture and the auto-scroll timer. The timer's tick connection is dropped when another timer
// is set and when the object ends, so a later tick never reaches an object that is gone. The
// timer must outlive the object or be replaced (set to null) before it ends.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <utility>
#include <vector>

#include "foundation/geometry.h"
#include "platform/core/handles.h"
#include "platform/forms/event.h"
#include "platform/forms/timer.h"

namespace korvo {

class zanPicture;

inline constexpr std::int32_t Shape_None = 0;
inline constexpr std::int32_t Shape_Rectangle = 1;
inline constexpr std::int32_t Shape_Circle = 2;
inline constexpr std::int32_t Shape_Ellipse = 3;
inline constexpr std::int32_t Shape_Quadrilateral = 4;
inline constexpr std::int32_t Shape_Line = 5;
inline constexpr std::int32_t Shape_Polyline = 6;
inline constexpr std::int32_t Shape_Polyspline = 7;
inline constexpr std::int32_t Shape_Point = 8;

inline constexpr std::int32_t Anchor_Point = 0;
inline constexpr std::int32_t Control_Point = 1;
inline constexpr std::int32_t Centre_Point = 2;

inline constexpr std::int32_t Grab_None = 0;
inline constexpr std::int32_t Grab_Point = 1;
inline constexpr std::int32_t Grab_Edge = 2;
inline constexpr std::int32_t Grab_Centre = 3;
inline constexpr std::int32_t Grab_Rotate = 4;
inline constexpr std::int32_t Grab_Move = 5;
inline constexpr std::int32_t Grab_Stamp = 6;

inline constexpr std::int32_t Mouse_Idle = 0;
inline constexpr std::int32_t Mouse_Pressed = 1;
inline constexpr std::int32_t Mouse_Dragging = 2;

// The quarter-circle constant of a cubic Bezier.
inline constexpr double Ellipse_Kappa = 0.55228475;

struct Selection_Point {
  float X = 0;
  float Y = 0;
  std::int32_t Point_Kind = Anchor_Point;
  bool Has_Handle = false;
  // For a control point alone between two anchors: it belongs to the anchor after it.
  bool Owner_Is_Next = false;
  bool Redraw_Flag = false;
  friend bool operator==(const Selection_Point&, const Selection_Point&) = default;
};

// A bitmap handle shared by every copy of a state; the last holder deletes it once with
// DeleteObject (the stamp comes from the image library directly, outside the program's count
// of live bitmaps). Empty holds no bitmap.
class Shared_Bitmap {
 public:
  Shared_Bitmap() = default;
  // Takes ownership of bitmap (null gives an empty holder).
  explicit Shared_Bitmap(platform::HBITMAP bitmap);
  platform::HBITMAP get() const { return owner_ ? owner_->bitmap : nullptr; }
  explicit operator bool() const { return get() != nullptr; }
  void reset() { owner_.reset(); }
  long use_count() const { return owner_.use_count(); }

 private:
  struct Owner {
    Owner() = default;
    Owner(const Owner&) = delete;
    Owner& operator=(const Owner&) = delete;
    ~Owner();
    platform::HBITMAP bitmap = nullptr;
  };
  std::shared_ptr<Owner> owner_;
};

// The stamp's weight bytes, shared by every copy of a state until one of them changes them:
// a change snapshot of a state holding a large stamp then copies no bytes.
class Shared_Bytes {
 public:
  Shared_Bytes() = default;
  explicit Shared_Bytes(std::vector<std::uint8_t> bytes);
  std::span<const std::uint8_t> view() const;
  std::size_t size() const { return bytes_ ? bytes_->size() : 0; }
  bool empty() const { return size() == 0; }
  // The bytes to change; copied first when another state shares them.
  std::vector<std::uint8_t>& edit();
  void clear() { bytes_.reset(); }
  // Whether both hold the very same bytes (not merely equal ones).
  bool shares_with(const Shared_Bytes& other) const { return bytes_ && bytes_ == other.bytes_; }

 private:
  std::shared_ptr<std::vector<std::uint8_t>> bytes_;
};

struct Selection_State {
  std::int32_t SelectionID = 0;
  std::int32_t SelectionShape = Shape_None;
  bool DrawProportional = false;
  float DrawProportionalWidth = 0;
  float DrawProportionalHeight = 0;
  bool AllowRotation = true;
  bool AllowPointsOutsideImage = false;
  bool AllowEdit = true;
  bool AllowMove = true;
  bool ForceRotationsTo90Degrees = false;
  bool KeepQuadrilateralTopBottomParallel = false;
  bool KeepQuadrilateralLeftRightParallel = false;
  bool KeepQuadrilateralHorizontal = false;
  bool KeepQuadrilateralVertical = false;
  bool LockQuadrilateralToImageLeft = false;
  bool LockQuadrilateralToImageTop = false;
  bool LockQuadrilateralToImageRight = false;
  bool LockQuadrilateralToImageBottom = false;
  bool DrawWhenFull = false;
  std::vector<Selection_Point> Points;  // 1-based; empty until first dimensioned
  std::int32_t Point_Count = 0;
  Selection_Point Rotation_Centre;
  Selection_Point Stamp_Point;
  std::int32_t Shape_Closed = 0;
  bool Stamp_Sampled = false;
  Shared_Bitmap Stamp_Bitmap;
  Shared_Bytes Stamp_Mask;  // Stamp_Width x Stamp_Height weights, row by row from the top left
  std::int32_t Stamp_Offset_X = 0;
  std::int32_t Stamp_Offset_Y = 0;
  std::int32_t Stamp_Width = 0;
  std::int32_t Stamp_Height = 0;
  std::uint8_t StampOpacity = 0;
  std::uint8_t StampHardness = 0;
};

struct Grab_Info {
  std::int32_t Grab_Kind = Grab_None;
  std::int32_t First_Index = 0;
  std::int32_t Last_Index = 0;
  Selection_Point Handle;
  friend bool operator==(const Grab_Info&, const Grab_Info&) = default;
};

struct Mouse_Record {
  std::int16_t Button = 0;
  std::int16_t Shift = 0;
  float X = 0;
  float Y = 0;
  float Offset_X = 0;
  float Offset_Y = 0;
  float Radius_A = 0;
  float Radius_B = 0;
  Grab_Info Grab;
};

class zanGeometricSelection {
 public:
  // Starts with every field zero and then the defaults of Set_Defaults.
  zanGeometricSelection();
  // Stops the timer, releases the picture's clipped context, deletes the drawing resources,
  // clears the stamp and empties the state store.
  ~zanGeometricSelection();
  zanGeometricSelection(const zanGeometricSelection&) = delete;
  zanGeometricSelection& operator=(const zanGeometricSelection&) = delete;

  // ---- Methods, in the order of the member table ----
  // The clone stamp. Sample_Stamp (with AllowStampOperations and a picture) takes the picture
  // pixels under the bounding box, clamped to the picture (Stamp_Offset_X/Y note how far the
  // box reached past its left and top), and weights that run from StampOpacity inside the
  // shape to 0 at its outline; the outline then shows the stamp point instead of handles. A
  // shape of fewer than 3 points, a box off the picture or a failed copy holds no stamp.
  void Sample_Stamp();
  // Pastes the held stamp at its rectangle into layer -2 blended by its weights (with
  // Apply_From_Undo_Layer: copies the undo layer's pixels there wherever the weight is not 0;
  // nothing without an undo layer or off its edge). Layer -3 becomes the picture as it was;
  // ImagePainted always reports it with the rectangle, one pixel wider and taller than the
  // patch. The stamp stays held.
  void Apply_Stamp(bool Apply_From_Undo_Layer);
  // Drops a sampled stamp, redrawing the outline with its handles (the bitmap goes once no
  // stored state shares it).
  void Clear_Stamp();
  // Moves the whole shape, its rotation centre and its stamp point by the offsets as one
  // bracketed change: only what moved is redrawn, and with AllowPointsOutsideImage False a
  // move that would take the bounding box outside the picture is refused.
  void Displace_Selection(float Horizontal_Displacement, float Vertical_Displacement);
  // The mouse protocol. The host forwards every mouse event over the picture with the position
  // in image units, Button 1 left / 2 right, Shift 1 Shift / 2 Ctrl / 4 Alt. With
  // AllowPointsOutsideImage False every position is first clamped to 0 .. ImageWidth and
  // 0 .. ImageHeight. With SelectionShape 0 each returns at once. Each returns False.
  // DblClick closes a polyline or polyspline being built when the last press was with the left
  // button (the click before it has already added its point).
  void DblClick();
  // A press away from a shape being edited starts a new shape: QueryStartNewSelection, told
  // the pixel the press lies in (its point rounded down), lets the host put its own rectangle
  // (a non-zero id) in its place. The press is recorded, an Alt-press inside the shape samples
  // (left) or clears (right) the stamp, and the mouse is captured for the picture's window.
  bool MouseDown(std::int16_t Button, std::int16_t Shift, float ImageX, float ImageY);
  // Past GrabDistance control pixels from the press a press becomes a drag. A shape being
  // drawn follows the mouse (below the threshold too); a drag of a complete shape moves, turns
  // or reshapes it by what the press grabbed (from nothing, it draws a new shape); without a
  // button the grab under the mouse is tracked. Shift keeps to the axis of the larger offset
  // (ties horizontal).
  bool MouseMove(std::int16_t Button, std::int16_t Shift, float ImageX, float ImageY);
  // Releases the capture; a click on the stamp point applies the stamp (from the undo layer
  // with the right button); completes a dragged shape or a clicked point.
  bool MouseUp(std::int16_t Button, std::int16_t Shift, float ImageX, float ImageY);
  // Options back to their defaults (rotation, editing and moving allowed, every constraint
  // off, GrabDistance 3); the shape, SelectionID, the proportions, AutoPaint, AllowAutoScroll,
  // AllowStampOperations and the stamp parameters stay. Clears the stamp.
  void Set_Defaults();
  // Empties the state store; the current state stays.
  void Clear_Selection_Stack();
  // Stores a copy of the whole current state under the number, replacing what was stored
  // under it. Nothing is drawn, no event raised, the current state is unchanged.
  void Push_Selection(std::int32_t Selection_State_ID);
  // Raises SelectionBeingModified Mode 3 Action 0, erases, restores the state stored under
  // the number (its SelectionID becomes the number; the entry stays stored), draws, raises
  // Mode 3 Action 2. False, with the shape as it was, when nothing is stored under it.
  bool Pop_Selection(std::int32_t Selection_State_ID);
  // Erases, lays out the four corners (x1, y1), (x2, y1), (x2, y2), (x1, y2), completes the
  // shape and draws it. The shape code is the caller's to set.
  void Set_Rectangle(float X1, float Y1, float X2, float Y2);
  // The 12-point ellipse in that box; completes the shape; draws nothing.
  void Set_Ellipse(float X1, float Y1, float X2, float Y2);
  // One anchor there; completes the shape; draws nothing.
  void Set_Point(float Point_X, float Point_Y);
  // The four corners top left, top right, bottom right, bottom left; draws nothing.
  void Set_Quadrilateral(float Top_Y, float Bottom_Y, float Top_Left_X, float Top_Right_X,
                         float Bottom_Left_X, float Bottom_Right_X);
  // The outline was painted over: the next DrawSelection draws it again.
  void SelectionObscured() { Selection_Drawn_ = false; }
  // Draws the outline once (not while a change is pending, nor without a shape). The region
  // (null for none) limits the stamp preview.
  void DrawSelection(platform::HRGN Region_Handle);
  // The smallest and largest x and y of the points ReturnSelectionPoints gives, so the box of
  // an axis-aligned rectangle from (0, 0) to (100, 50) is (0, 0, 99, 49). Without points the
  // four stay as they were. The box is kept until the shape code, the closing or a point
  // changes, so that a hover does not walk the outline for it again.
  void GetSelectionBoundingBox(float& Left, float& Top, float& Right, float& Bottom) const;
  // The anchor centroid, (0, 0) without anchors.
  void GetSelectionCenter(float& Center_X, float& Center_Y) const;
  // The outline as whole image points x1, y1, x2, y2, ... (rounded half to even) replacing the
  // array's contents; the result is the number of points. An axis-aligned rectangle gives its
  // five pixel-inclusive corners, the first repeated; any other shape its anchors from the
  // first, curved edges flattened to within one image unit, a closed shape ending on its first
  // point again.
  std::int32_t ReturnSelectionPoints(std::vector<std::int32_t>& Coordinate_Array) const;
  // The points a host is told of for the shape: those of ReturnSelectionPoints, except that a
  // point shape gives the pixel it lies on (the whole part of its point, twice, as the closed
  // outline has it). The point tool puts its point at the centre of the pixel clicked, which
  // rounding half to even would move to the next pixel for every odd coordinate; the whole part
  // is the pixel the view's pointer readouts name for the same place.
  std::int32_t Return_Reported_Points(std::vector<std::int32_t>& Coordinate_Array) const;
  // Raises Mode 4 Action 0 (unless Supress_Events), clears the stamp, erases the outline,
  // drops every point, the grab and the centre's handle, then raises Mode 4 Action 2. The
  // shape code and Shape_Closed stay.
  void ClearSelection(bool Supress_Events);
  // Removes a drawn outline by drawing it once more (not while a change is pending, nor
  // without a shape).
  void EraseSelection(platform::HRGN Region_Handle);

  // ---- Properties ----
  std::int32_t SelectionID() const { return S_.SelectionID; }
  void set_SelectionID(std::int32_t v) { S_.SelectionID = v; }
  std::int32_t SelectionShape() const { return S_.SelectionShape; }
  // Sets the code and turns the existing shape into that kind (not when the code is 0 or the
  // one last converted to): control points go for a shape without curves; a rectangle,
  // quadrilateral, ellipse or circle takes the box of the remaining points (a box without
  // width or height clears the selection); a point sits on the centroid; a line keeps the
  // first two anchors; a polyline or polyspline keeps the points.
  void set_SelectionShape(std::int32_t New_SelectionShape);
  bool DrawProportional() const { return S_.DrawProportional; }
  void set_DrawProportional(bool v) { S_.DrawProportional = v; }
  float DrawProportionalWidth() const { return S_.DrawProportionalWidth; }
  void set_DrawProportionalWidth(float v) { S_.DrawProportionalWidth = v; }
  float DrawProportionalHeight() const { return S_.DrawProportionalHeight; }
  void set_DrawProportionalHeight(float v) { S_.DrawProportionalHeight = v; }
  zanPicture* SelectionPicture() const { return Picture_; }
  void set_SelectionPicture(zanPicture* picture) { Picture_ = picture; }
  std::int16_t SelectionStartButton() const { return SelectionStartButton_; }
  std::int16_t SelectionStartShift() const { return SelectionStartShift_; }
  bool AllowStampOperations() const { return AllowStampOperations_; }
  void set_AllowStampOperations(bool v) { AllowStampOperations_ = v; }
  bool AutoPaint() const { return AutoPaint_; }
  // Stores, then draws the shape.
  void set_AutoPaint(bool v);
  // Stores without drawing.
  void SetAutoPaint(bool New_AutoPaint) { AutoPaint_ = New_AutoPaint; }
  float GrabDistance() const { return GrabDistance_; }
  void set_GrabDistance(float v) { GrabDistance_ = v; }
  // Whether rotation is possible now: allowed, not a point, and not a quadrilateral held
  // horizontal or vertical.
  bool AllowRotation() const { return Can_Rotate(); }
  void set_AllowRotation(bool v) { S_.AllowRotation = v; }
  bool DrawWhenFull() const { return S_.DrawWhenFull; }
  void set_DrawWhenFull(bool v) { S_.DrawWhenFull = v; }
  bool AllowMove() const { return S_.AllowMove; }
  void set_AllowMove(bool v) { S_.AllowMove = v; }
  bool AllowEdit() const { return S_.AllowEdit; }
  void set_AllowEdit(bool v) { S_.AllowEdit = v; }
  bool DrawEllipsesFromCenter() const { return DrawEllipsesFromCenter_; }
  void set_DrawEllipsesFromCenter(bool v) { DrawEllipsesFromCenter_ = v; }
  bool AllowPointsOutsideImage() const { return S_.AllowPointsOutsideImage; }
  void set_AllowPointsOutsideImage(bool v) { S_.AllowPointsOutsideImage = v; }
  bool ForceRotationsTo90Degrees() const { return S_.ForceRotationsTo90Degrees; }
  void set_ForceRotationsTo90Degrees(bool v) { S_.ForceRotationsTo90Degrees = v; }
  bool KeepQuadrilateralTopBottomParallel() const { return S_.KeepQuadrilateralTopBottomParallel; }
  void set_KeepQuadrilateralTopBottomParallel(bool v) { S_.KeepQuadrilateralTopBottomParallel = v; }
  bool KeepQuadrilateralLeftRightParallel() const { return S_.KeepQuadrilateralLeftRightParallel; }
  void set_KeepQuadrilateralLeftRightParallel(bool v) { S_.KeepQuadrilateralLeftRightParallel = v; }
  bool KeepQuadrilateralHorizontal() const { return S_.KeepQuadrilateralHorizontal; }
  void set_KeepQuadrilateralHorizontal(bool v) { S_.KeepQuadrilateralHorizontal = v; }
  bool KeepQuadrilateralVertical() const { return S_.KeepQuadrilateralVertical; }
  void set_KeepQuadrilateralVertical(bool v) { S_.KeepQuadrilateralVertical = v; }
  bool LockQuadrilateralToImageLeft() const { return S_.LockQuadrilateralToImageLeft; }
  void set_LockQuadrilateralToImageLeft(bool v) { S_.LockQuadrilateralToImageLeft = v; }
  bool LockQuadrilateralToImageTop() const { return S_.LockQuadrilateralToImageTop; }
  void set_LockQuadrilateralToImageTop(bool v) { S_.LockQuadrilateralToImageTop = v; }
  bool LockQuadrilateralToImageRight() const { return S_.LockQuadrilateralToImageRight; }
  void set_LockQuadrilateralToImageRight(bool v) { S_.LockQuadrilateralToImageRight = v; }
  bool LockQuadrilateralToImageBottom() const { return S_.LockQuadrilateralToImageBottom; }
  void set_LockQuadrilateralToImageBottom(bool v) { S_.LockQuadrilateralToImageBottom = v; }
  bool AllowAutoScroll() const { return AllowAutoScroll_; }
  void set_AllowAutoScroll(bool v) { AllowAutoScroll_ = v; }
  // True when a picture is set, its window holds the mouse capture and a drag is under way.
  bool CapturedMouse() const;
  // Stops auto-scrolling, drops the old timer's connection, then listens to the new one's
  // ticks (null: no timer).
  void set_AutoScrollTimer(platform::Timer* timer);
  // False for a quadrilateral; otherwise True unless the first side of a rectangle (point 1
  // to 2) or the axis of an ellipse (point 10 to 4) runs along an axis. Other shapes: False.
  bool ShapeRotated() const;
  // The cursor modifier for the hover and drawing state: while a shape is drawn, nothing is
  // under the mouse, or a press would start anew over a full-picture shape, the drawing code
  // of the shape (1 point, 2 line, 3 polyline, 4 polyspline, 5 rectangle, 6 circle, 7
  // ellipse, 8 quadrilateral, 0 none; 12 over the closing point); otherwise 11 over a point,
  // an edge or the centre, 9 over a rotation spoke, 10 inside, 13 over the stamp point (0 when
  // stamp operations are off).
  std::int32_t CursorModifier() const;
  std::uint8_t StampOpacity() const { return S_.StampOpacity; }
  // A new value rebuilds a held stamp's weights (erasing and redrawing it); the same does nothing.
  void set_StampOpacity(std::uint8_t v);
  std::uint8_t StampHardness() const { return S_.StampHardness; }
  void set_StampHardness(std::uint8_t v);

  // ---- Events, in declaration order ----
  platform::Event<std::int16_t&, std::int16_t&, std::int32_t&, std::int32_t&> SelectionBeingModified;
  platform::Event<float&, float&> RequestScroll;
  platform::Event<> StampPointClicked;
  platform::Event<std::int16_t&, std::int16_t&> SelectionMouseDown;
  platform::Event<std::int16_t&, std::int16_t&> SelectionMouseUp;
  platform::Event<std::int32_t&, std::int32_t&, std::int32_t&, float&, float&, float&, float&>
      QueryStartNewSelection;
  platform::Event<> GrabChanged;
  // The picture before the change (layer -3), Left, Top, Width, Height.
  platform::Event<platform::HBITMAP&, std::int32_t&, std::int32_t&, std::int32_t&, std::int32_t&>
      ImagePainted;

  // ---- Shape operations the members are built from. They act on the current state and are
  // reachable here so that the editing members and their tests can use them. ----
  Selection_State& State() { return S_; }
  const Selection_State& State() const { return S_; }
  Grab_Info& Grab() { return Grab_; }
  bool Selection_Drawn() const { return Selection_Drawn_; }
  bool Change_Pending() const { return Change_Pending_; }
  void set_Change_Pending(bool v) { Change_Pending_ = v; }
  bool Centre_Follows_Shape() const { return Centre_Follows_Shape_; }
  std::int32_t Mouse_State() const { return Mouse_State_; }
  void set_Mouse_State(std::int32_t v) { Mouse_State_ = v; }
  const Mouse_Record& Mouse_Down() const { return Mouse_Down_; }
  // How many times the outline was drawn onto the view (each draw or erase counts once).
  std::int32_t Outline_Draw_Count() const { return Outline_Draw_Count_; }

  // Layouts: they write only X, Y, Point_Kind and Has_Handle of the points they lay out, keep
  // the other flags of points a resize keeps, and never set the shape code.
  void Set_Point_Points(float X, float Y);
  void Set_Rectangle_Points(float X1, float Y1, float X2, float Y2);
  void Set_Quadrilateral_Points(float Top_Y, float Bottom_Y, float Top_Left_X, float Top_Right_X,
                                float Bottom_Left_X, float Bottom_Right_X);
  void Set_Ellipse_Points(float X1, float Y1, float X2, float Y2);
  // The 12-point ellipse inscribed in the parallelogram C1 C2 C3 C4: anchors 1, 4, 7, 10 at
  // the sides' midpoints, the control points kappa of the way from each anchor to a corner.
  void Set_Ellipse_Points_From_Corners(float C1x, float C1y, float C2x, float C2y, float C3x,
                                       float C3y, float C4x, float C4y);

  bool Is_Valid_Point_Index(std::int32_t Index) const;
  // Wraps once: 0 without points; Index + Point_Count below 1, Index - Point_Count above it.
  // The result may still lie outside the points; callers only compare such results.
  std::int32_t Wrap_Point_Index(std::int32_t Index) const;
  // The first anchor from Index toward the sign of Step (Step 0: Index itself if an anchor),
  // -1 when none is found after passing every point once.
  std::int32_t Find_Anchor_Point(std::int32_t Index, std::int32_t Step) const;
  bool Is_Segment(std::int32_t I, std::int32_t J) const;
  // 0 no edge, 1 straight, 2 Bezier.
  std::int32_t Segment_Kind(std::int32_t I, std::int32_t J) const;
  bool Is_Curved_Shape() const;
  bool Is_Closed_Shape() const;
  // The edges of the shape in drawing order, as (first anchor, last anchor) pairs; a closed
  // shape ends with the edge from its last anchor to its first, a point shape has one edge
  // from its point to itself.
  std::vector<std::pair<std::int32_t, std::int32_t>> Edges() const;
  // The mean of the anchors with Point_Kind Anchor_Point and no flags; (0, 0) without anchors.
  void Get_Anchor_Centroid(std::int32_t& Count, Selection_Point& Centre) const;
  bool Can_Rotate() const;
  // The rotation centre follows the shape again and sits on the anchor centroid; without
  // rotation the centre only loses its handle.
  void Reset_Rotation_Centre();
  float Get_Centre_Arm_Length() const { return 2.0f * GrabDistance_; }
  // Moves every point, the rotation centre and the stamp point through the list.
  void Transform_All_Points(std::span<const Transform_Entry> entries, std::int32_t Count,
                            bool Inverse);
  void Rotate_All_Points(float Centre_X, float Centre_Y, double Angle);
  void Translate_All_Points(float DX, float DY);
  bool Is_Grabbed_Edge(std::int32_t I, std::int32_t J) const;
  bool Is_Grabbed_Point(std::int32_t I) const;

  // ---- Lines, polylines and polysplines, built and edited point by point. Indices are the
  // 1-based point indices; an index outside the points does nothing. ----
  // One more point at the end with the position, kind and handle; its other flags False.
  void Append_Point(float X, float Y, std::int32_t Kind, bool With_Handle);
  // Opens a place at Wrap_Point_Index(Index) (counted with the point already added): the
  // points from there on move up one, the point left there is a copy of the one that moved,
  // without a handle, and grab indices from there on follow the points. Returns that index.
  std::int32_t Insert_Point(std::int32_t Index);
  // Whether control point C belongs to anchor A: C right before A and owned by the next
  // anchor (or not alone between two anchors), or right after A and owned by the one before.
  bool Is_Own_Control_Point(std::int32_t C, std::int32_t A) const;
  // Removes anchor A together with the control points it owns.
  void Delete_Anchor(std::int32_t A);
  // Gives polyspline anchor A a control point on each side (made when missing), placed
  // through the anchor so that the one on the mouse's side sits on (X, Y).
  void Pull_Control_Points(std::int32_t A, float X, float Y);
  // One drag step: a grabbed point goes to (X, Y) (a polyspline anchor taking its own control
  // points along, or pulling them out on a right drag); a grabbed straight edge moves by the
  // mouse's step, a grabbed curved edge bends so that its point at the grabbed fraction
  // follows the mouse (a second control point is made when the edge has one).
  void Drag_Point_Or_Edge(float X, float Y);
  // A new anchor on the edge between anchors First and Last near (X, Y): on a straight edge at
  // the foot of the perpendicular (kept within the edge), on a curved edge where the curve
  // comes within GrabDistance image units of (X, Y) (found by halving, at most 1001 steps),
  // the curve then split there into two halves that trace it as before.
  void Insert_Point_On_Edge(std::int32_t First, std::int32_t Last, float X, float Y);
  // De Casteljau's split of the cubic P0 P1 P2 P3 at T: P0, Q1, Q2, M, R1, R2, P3, M on the
  // curve, the halves P0 Q1 Q2 M and M R1 R2 P3.
  static std::array<Selection_Point, 7> Split_Bezier(const Selection_Point& P0,
                                                     const Selection_Point& P1,
                                                     const Selection_Point& P2,
                                                     const Selection_Point& P3, float T);
  // The distance along the flattened curve between where A and B lie on it: each on the
  // first piece within 2 image units of it, or else on the piece nearest to it.
  float Curve_Distance(const std::vector<Selection_Point>& Curve, const Selection_Point& A,
                       const Selection_Point& B) const;
  // Completes a polyline or polyspline being built: the rubber-band point goes, the shape
  // closes (event Mode 0 Action 2).
  void Close_Polygon();

  // ---- Drawing onto the view. Everything is drawn with exclusive-or pens, so drawing the
  // same again restores the view. Positions go through the picture's ControlX and ControlY and
  // are rounded half to even. Each operation given a null context takes the picture's clipped
  // context itself and gives it back; without a picture, or when the picture gives no
  // context, nothing is drawn and no pen is made (the next call tries again). ----
  // The picture's clipped context over the whole view, with the missing pens made, the thin
  // white pen and the hollow brush selected and the exclusive-or mode set; null when none.
  platform::HDC Begin_Shape_Drawing();
  void End_Shape_Drawing();
  // Whole control pixels of point I; (0, 0) for an invalid index or without a picture.
  void Get_Point_Control_XY(std::int32_t I, std::int32_t& X, std::int32_t& Y) const;
  // The edge I-J (J invalid: the next anchor after I): a line, or a cubic Bezier whose third
  // control point is the end anchor when only one control point lies between. With Continue
  // it goes on from the current position (for tracing a path).
  void Draw_Segment(std::int32_t I, std::int32_t J, bool Highlight, bool Continue,
                    platform::HDC dc);
  // Point I's handle square (magenta for a control point), 2 x GrabDistance + 1 pixels wide.
  void Draw_Point_Handle(std::int32_t I, bool Highlight, platform::HDC dc);
  // The cyan cross of the rotation centre, arms of Get_Centre_Arm_Length pixels.
  void Draw_Rotation_Centre(bool Highlight, platform::HDC dc);
  // The thin cyan line from the rotation centre to the held rotation handle.
  void Draw_Rotation_Line(platform::HDC dc);
  // Edges, then handles, the centre cross and the rotation line of the current state.
  void Draw_Shape();
  static bool Grabs_Equal(const Grab_Info& G1, const Grab_Info& G2);
  // Flags the points, centres, stamp points and grab handles that differ between A and B.
  static void Mark_Changed_Parts(Selection_State& A, Grab_Info& GA, Selection_State& B,
                                 Grab_Info& GB);
  // Whether the edge I-J exists and one of its points, I to J, is flagged.
  bool Segment_Needs_Redraw(std::int32_t I, std::int32_t J) const;
  // Like Draw_Shape, but only the flagged parts.
  void Draw_Changed_Parts();
  // The outline as the context's path (closed for a closed shape).
  void Trace_Outline_Path(platform::HDC dc);
  // Outline_Region made anew from the traced outline; null without a context.
  void Build_Outline_Region();
  void Delete_Outline_Region();
  platform::HRGN Outline_Region() const { return Outline_Region_; }

  // ---- Hit testing (image coordinates). Tolerances come from GrabDistance in control
  // pixels, converted through the picture; without a picture no handle, centre or inside is
  // hit and edges only exactly. ----
  // What lies under (X, Y), the first test that hits deciding: (with AllowEdit and no stamp)
  // control-point handles, anchor handles, edges, lower indices first; then the rotation
  // centre; the stamp point; the inside (with AllowMove); the rotation spokes. Nothing:
  // Grab_None with both indices -1. An edge hit notes where along it in Grab_Edge_Fraction.
  Grab_Info Selection_Hit_Test(float X, float Y);
  // Whether point Index has a handle within GrabDistance control pixels on each axis.
  bool Hit_Point_Handle(std::int32_t Index, float X, float Y) const;
  // Whether (PX, PY) lies within Tolerance (negative: GrabDistance in image units) of the line
  // with its foot inside the segment's box widened by Tolerance; Fraction is where along it
  // (from x, or from y on a vertical segment; 0.5 on a zero-length one), 0 on a miss.
  bool Hit_Line_Segment(float X1, float Y1, float X2, float Y2, float PX, float PY,
                        float Tolerance, float& Fraction) const;
  // Appends the cubic Bezier P0..P3 to List as a polyline from P0 (List restarts with P0 at
  // the outermost call) to P3, halving until each piece's inner control points lie within one
  // image unit of its chord. Halving stops at 16 levels, so a curve with a coordinate that is
  // infinite or not a number ends after at most 65,536 pieces.
  void Flatten_Selection_Bezier(const Selection_Point& P0, const Selection_Point& P1,
                                const Selection_Point& P2, const Selection_Point& P3,
                                std::vector<Selection_Point>& List, bool& Started) const;
  // Appends P (or starts the list with it while Started is False, then sets Started).
  static void Append_Flattened_Point(std::vector<Selection_Point>& List, const Selection_Point& P,
                                     bool& Started);
  // The flattened curve's length, and whether (PX, PY) is near one of its pieces; Fraction is
  // (k + 0.5) / N for the first piece k of N points that is hit.
  void Hit_Bezier_Segment(const Selection_Point& P0, const Selection_Point& P1,
                          const Selection_Point& P2, const Selection_Point& P3, float PX,
                          float PY, float& Length, float& Fraction, bool& Hit) const;
  // Whether the edge between anchors I and J (straight or Bezier) is near (PX, PY).
  bool Hit_Shape_Edge(std::int32_t I, std::int32_t J, float PX, float PY, float& Length,
                      float& Fraction) const;
  // Whether (X, Y) lies inside the outline: never outside the bounding box; inside it, the
  // control pixel tested against the outline traced as a region. The region is kept for the
  // next call while the outline's control pixels, point kinds, shape and closing stay the same
  // (the traced path would be the same), so hovering does not trace the outline again.
  bool Point_Inside_Shape(float X, float Y);
  // The end of the rotation spoke of anchor I for the mouse at (PX, PY): the mouse's foot on
  // the line from the centre through the anchor, but never nearer the centre than the anchor.
  void Get_Rotation_Handle_Point(Selection_Point& Handle, std::int32_t I, float PX,
                                 float PY) const;
  float Grab_Edge_Fraction() const { return Grab_Edge_Fraction_; }

  // ---- Shape queries ----
  // Whether the bounding box covers the whole picture (never while points may lie outside it,
  // nor without a picture).
  bool Selection_Covers_Image() const;
  // Appends the point rounded half to even to the array and adds 2 to Count.
  static void Append_Rounded_Point(const Selection_Point& Point,
                                   std::vector<std::int32_t>& Coordinate_Array,
                                   std::int32_t& Count);
  // Removes point Index (later points move down); without points the list keeps one unused
  // element. An invalid index does nothing.
  void Delete_Point(std::int32_t Index);
  // The stamp's rectangle, which travels with the bounding box's left and top; untouched
  // while no stamp is held.
  void Get_Stamp_Rectangle(float& Left, float& Top, float& Right, float& Bottom) const;
  // The outline as ReturnSelectionPoints gives it, less the origin; Points untouched when the
  // count is below 1.
  void Get_Stamp_Polygon(std::vector<std::int32_t>& Points, std::int32_t& Count,
                         std::int32_t Origin_X, std::int32_t Origin_Y) const;
  // Width x Height weights of the outline placed at the origin: Opacity about the centre,
  // falling to 0 at the outline (Hardness 255 keeps the whole inside at Opacity), 0 outside.
  void Build_Stamp_Mask(Shared_Bytes& Mask, std::int32_t Origin_X, std::int32_t Origin_Y,
                        std::int32_t Width, std::int32_t Height, std::uint8_t Opacity,
                        std::uint8_t Hardness) const;
  // The held stamp's weights from the current outline, opacity and hardness (erased and drawn).
  void Rebuild_Stamp_Mask();
  // Layer -1 restored from the picture over the stamp's whole-pixel rectangle and the stamp
  // blended in there, then shown (through the region when one is given).
  void Draw_Stamp_Preview(platform::HRGN Region_Handle);
  // The picture shown again over the stamp's rectangle.
  void Erase_Stamp_Preview(platform::HRGN Region_Handle);
  // Drops the state's stamp; its bitmap is deleted once no state holds it any more.
  static void Release_Stamp(Selection_State& State);
  // The stamp point beside a narrow shape (at the centre of a large one) with its square and
  // the link to the centre; only while a stamp is held.
  void Draw_Stamp_Point(platform::HDC dc, bool Highlight);
  bool Over_Closing_Point() const { return Over_Closing_Point_; }
  void set_Over_Closing_Point(bool v) { Over_Closing_Point_ = v; }
  std::int32_t Last_Converted_Shape() const { return Last_Converted_Shape_; }

  // ---- The state store and the change bracket ----
  // A full copy of the current state whose SelectionID is ID; the stamp bitmap and weights
  // are shared, not copied.
  void Save_State_To(Selection_State& Entry, std::int32_t ID) const;
  void Restore_State_From(const Selection_State& Entry);
  std::int32_t Stack_Depth() const { return static_cast<std::int32_t>(Selection_Stack_.size()); }
  // Opens a change: a snapshot of the state and grab; drawing and erasing are held off.
  void Begin_Change();
  // Closes it: a move drag that left the picture is pushed back inside; any other change
  // after which the box would reach outside the picture (AllowPointsOutsideImage False) is
  // refused, leaving the state as before. Then only the parts that changed are erased and
  // drawn again (a held stamp that moved: the whole outline and its preview). When the
  // outline was not on the view, the resulting shape is drawn whole. Nothing without a
  // change open.
  void End_Change();
  // How far the bounding box reaches past the picture's right or left (DX) and bottom or top
  // (DY), and whether it lies inside; a box wider (taller) than the picture gives 0 on that
  // axis. With AllowPointsOutsideImage, or without a picture, Inside only (DX, DY untouched).
  void Get_Image_Overshoot(float& DX, float& DY, bool& Inside) const;
  // Hit-tests (X, Y); when the grab under it differs, redraws the two grabs' parts and raises
  // GrabChanged.
  void Update_Grab(float X, float Y);
  // Notes the position; near the view's edge (20 control pixels) while the view can still
  // scroll that way, starts the timer and, from a tick, raises RequestScroll with the image
  // units to scroll and replays the last move at the same screen position; elsewhere stops
  // the timer. Nothing more without a picture or with AllowAutoScroll False.
  void Auto_Scroll(float X, float Y, bool From_Timer);
  // |20 - Distance|: how far past the margin the mouse is.
  static std::int32_t Scroll_Amount(std::int32_t Distance);
  // With a timer and not yet scrolling: 500 ms, enabled, scrolling.
  void Start_Auto_Scroll();
  // With a timer and scrolling: not scrolling, timer disabled.
  void Stop_Auto_Scroll();
  bool Auto_Scroll_Active() const { return Auto_Scroll_Active_; }

  // ---- Drawing new shapes with the mouse ----
  // With a picture and AllowPointsOutsideImage False: into 0 .. ImageWidth, 0 .. ImageHeight
  // (the limits are the pixel counts, not the last pixel).
  void Clamp_To_Image(float& X, float& Y) const;
  // Notes the starting press, clears the selection (events Mode 0 Action 0, then 4/0 and 4/2)
  // and the stamp, and opens the shape for drawing; the shape code stays.
  void Start_New_Selection(std::int16_t Button, std::int16_t Shift, float X, float Y);
  // The box from the press corner to the mouse (mirrored about the press when the mouse is
  // left or above), fitted to the proportion.
  void Draw_New_Rectangle(float X0, float Y0, float X1, float Y1);
  // As the rectangle, or with DrawEllipsesFromCenter a box centred on the press point.
  void Draw_New_Ellipse(float X0, float Y0, float X1, float Y1);
  // Centred on the press point, through the mouse; the proportion does not apply.
  void Draw_New_Circle(float X0, float Y0, float X1, float Y1);
  // With DrawProportional: the smallest box of DrawProportionalWidth : DrawProportionalHeight
  // holding W x H (or, with one side given, the other side fitted to it); sets both Given.
  // A proportion side of 0 leaves the box as it is.
  void Fit_Proportion(float& Width, float& Height, bool& Width_Given, bool& Height_Given) const;
  // Shift held: keeps the position on the vertical or horizontal through the press point (the
  // anchor before a rubber-band or line point, the rotation centre for a spoke).
  void Constrain_To_Axis(float& X, float& Y) const;
  // The quadrilateral's locked sides onto the picture's borders (right and bottom at the
  // pixel edge after the last pixel). Nothing without a picture or four points.
  void Apply_Quadrilateral_Image_Locks();
  // Whether (X, Y) is on the first anchor's handle of a polyline (or a polyspline being
  // built), that anchor not being grabbed.
  bool Is_Over_Closing_Point(float X, float Y) const;

  // ---- Reshaping a complete shape with the mouse. Each acts on the grab of the press for the
  // mouse at (X, Y), inside the change bracket that keeps the shape in the picture. ----
  // A corner (both coordinates) or side (one) of a possibly turned rectangle follows the mouse
  // in the rectangle's own frame, the opposite corner fixed and the proportion kept with
  // DrawProportional. The corner walks from the last mouse position toward the mouse one image
  // unit at a time along the larger offset and keeps the last position at which the rectangle
  // lay inside the picture (with points allowed outside: the walk's end, found at once), so it
  // may stay up to one unit short of the mouse until the next move.
  void Reshape_Rectangle(float X, float Y);
  // About the centre: the left and right anchors change the width, the top and bottom ones the
  // height, an edge both by the mouse's distance from the centre against the press's; fitted
  // to the proportion. An anchor dragged across the centre mirrors the shape. A rotation
  // centre the user dropped elsewhere stays there.
  void Reshape_Ellipse(float X, float Y);
  // About the centre, through the mouse (no proportion).
  void Reshape_Circle(float X, float Y);
  // The grabbed corner or side moves by the mouse's move, only along the kept sides'
  // direction while top and bottom (or left and right) are held parallel, only sideways
  // (upward) while held horizontal (vertical); then the picture-border locks apply and no side
  // is left turned inside out.
  void Reshape_Quadrilateral(float X, float Y);

 private:
  // Draws the outline once more onto the view (the exclusive-or drawing makes a second draw
  // erase the first).
  void Draw_Outline();
  void Delete_Pens();
  // What the traced outline depends on: the shape code, closing, and each point's kind and
  // whole control pixels.
  std::vector<std::int32_t> Outline_Key() const;
  void Select_Pen(platform::HDC dc, platform::HPEN pen) const;
  void On_Timer_Tick();
  // SelectionBeingModified with the press's button and shift.
  void Raise_Modified(std::int32_t Mode, std::int32_t Action);
  void Draw_New_Shape(float X, float Y);
  void Fitted_Box(float X0, float Y0, float X1, float Y1, float& Left, float& Top, float& Width,
                  float& Height);
  // What MouseUp does when a complete shape was pressed.
  void End_Edit(std::int16_t Button, float X, float Y);
  // MouseUp on a line, polyline or polyspline being built: adds the clicked point, removes
  // the last one on a right click, closes on the first anchor, completes a line.
  void Build_By_Click(std::int16_t Button, float X, float Y);
  // A right click on a complete polyline or polyspline: deletes the point under it, or
  // inserts an anchor on the edge under it.
  void Right_Click_Edit(float X, float Y);
  // What one drag move does to a complete shape, by the grab: a new shape from nothing, a
  // reshape from a point or an edge, the rotation centre dropped, a turn by a spoke, a move
  // from the inside. The centre then follows the shape unless it was dropped; a quadrilateral
  // keeps its picture-border locks.
  void Drag_Action(std::int16_t Button, std::int16_t Shift, float X, float Y);
  void Reshape_Grabbed_Part(float X, float Y);
  // The held anchor onto the ray from the centre through the mouse (with
  // ForceRotationsTo90Degrees: by the nearest whole right angle, halves to even).
  void Rotate_By_Spoke(float X, float Y);
  // Past GrabDistance control pixels from the press, the shape follows the mouse.
  void Move_With_Mouse(float X, float Y);
  void Reshape_Round_Shape(float X, float Y, bool Circle);
  void Keep_Quadrilateral_Sides_Outward();
  // The stamp rectangle widened to whole pixels: floor of left and top, floor + 1 of right
  // and bottom.
  void Stamp_Pixel_Box(std::int32_t& X1, std::int32_t& Y1, std::int32_t& X2, std::int32_t& Y2) const;
  void Show_Stamp_Layer(platform::HRGN Region_Handle, std::int32_t Layer_ID);
  // Points dimensioned to 1 .. count, keeping what they held.
  void Resize_Points(std::int32_t count);

  Selection_State S_;
  std::vector<Selection_State> Selection_Stack_;
  Selection_State Before_Change_;
  Grab_Info Before_Change_Grab_;
  Selection_State Drawn_State_;
  Grab_Info Drawn_Grab_;
  zanPicture* Picture_ = nullptr;
  bool AutoPaint_ = false;
  float GrabDistance_ = 3.0f;
  bool DrawEllipsesFromCenter_ = false;
  bool AllowAutoScroll_ = false;
  bool AllowStampOperations_ = false;
  std::int16_t SelectionStartButton_ = 0;
  std::int16_t SelectionStartShift_ = 0;
  bool Change_Pending_ = false;
  bool Selection_Drawn_ = false;
  bool Move_Started_ = false;
  bool Auto_Scroll_Active_ = false;
  std::int32_t Mouse_State_ = Mouse_Idle;
  Mouse_Record Mouse_Down_;
  Mouse_Record Last_Mouse_;
  Grab_Info Grab_;
  float Grab_Edge_Fraction_ = 0;
  bool Centre_Follows_Shape_ = false;
  mutable std::int32_t Flatten_Depth_ = 0;  // nesting of the curve flattening
  float Auto_Scroll_X_ = 0;
  float Auto_Scroll_Y_ = 0;
  bool Over_Closing_Point_ = false;
  platform::Timer* Timer_ = nullptr;
  platform::Event<>::Connection Timer_Connection_ = 0;
  std::int32_t Last_Converted_Shape_ = 0;
  // The directions last seen of a rectangle's first side and of an ellipse's and a circle's
  // axis, for shapes squeezed to where the two points that give it coincide.
  double Last_Rectangle_Angle_ = 0;
  double Last_Ellipse_Angle_ = 0;
  double Last_Circle_Angle_ = 0;
  std::int32_t Outline_Draw_Count_ = 0;
  platform::HPEN Pen_White_Thin_ = nullptr;
  platform::HPEN Pen_White_Thick_ = nullptr;
  platform::HPEN Pen_Cyan_Thin_ = nullptr;
  platform::HPEN Pen_Cyan_Thick_ = nullptr;
  platform::HPEN Pen_Magenta_Thin_ = nullptr;
  platform::HPEN Pen_Magenta_Thick_ = nullptr;
  platform::HGDIOBJ Hollow_Brush_ = nullptr;
  platform::HRGN Outline_Region_ = nullptr;
  // The bounding box last computed and the shape it was computed from.
  mutable std::vector<float> Box_Key_;
  mutable bool Box_Has_Points_ = false;
  mutable float Box_[4] = {0, 0, 0, 0};
  // The region the inside test keeps, and what its outline was traced from.
  platform::HRGN Inside_Region_ = nullptr;
  std::vector<std::int32_t> Inside_Region_Key_;
};

}  // namespace korvo
