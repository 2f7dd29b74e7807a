/*
 * Implements the Variant's array storage and type queries. An Array keeps its bounds and one flat
 * vector of Variants, and offset maps a list of indices to a place in that vector. ArrayBox owns
 * an Array on the heap, so a Variant can hold an array whose elements are Variants themselves, and
 * copying a box copies the whole array. Size and bounds are checked before storage changes; bad
 * bounds or indices raise 9, too many elements 7, and array access on another type 13.
 */
#include "platform/runtime/rt_variant.h"

#include <utility>

#include "platform/runtime/rt_error.h"

namespace platform::rt {

namespace {

// Elements are Variants of a few dozen bytes each; an array above this many would be an
// allocation the sanitizers or the kernel end the program for, so it raises 7 instead.
constexpr std::uint64_t kMaxArrayBytes = std::uint64_t{1} << 30;
// The limit follows the size of a Variant: at 32 bytes each it would be 2^25, or 33,554,432
// elements.
constexpr std::uint64_t kMaxElements = kMaxArrayBytes / sizeof(Variant);

// Multiplies the extents: bounds 1 To 3 and 0 To 4 give 3 * 5 = 15.
std::uint64_t element_count(std::span<const Bounds> dims) {
  if (dims.empty() || dims.size() > static_cast<std::size_t>(Array::kMaxDimensions)) {
    throw RuntimeError(9);
  }
  std::uint64_t count = 1;
  for (const Bounds& b : dims) {
    // Widened first, because the distance between two 32-bit bounds may not fit in 32 bits.
    const std::int64_t extent = std::int64_t{b.upper} - b.lower + 1;
    // An upper bound one below the lower gives extent 0 and is accepted as an empty dimension;
    // anything lower raises 9.
    if (extent < 0) throw RuntimeError(9);
    // Each extent is below 2^33, so checking against the limit after every step keeps the
    // product inside 64 bits.
    count *= static_cast<std::uint64_t>(extent);
    if (count > kMaxElements) throw RuntimeError(7);
  }
  return count;
}

}  // namespace

ArrayBox::ArrayBox(Array array) : array_(std::make_unique<Array>(std::move(array))) {}
// Needs a source that still owns an array. A box that was moved from holds a null pointer and may
// only be assigned to or destroyed.
ArrayBox::ArrayBox(const ArrayBox& other) : array_(std::make_unique<Array>(*other.array_)) {}
ArrayBox::ArrayBox(ArrayBox&& other) noexcept = default;
ArrayBox& ArrayBox::operator=(const ArrayBox& other) {
  // The copy is complete before the old array is released, so a failed allocation leaves this box
  // as it was.
  if (this != &other) array_ = std::make_unique<Array>(*other.array_);
  return *this;
}
ArrayBox& ArrayBox::operator=(ArrayBox&& other) noexcept = default;
ArrayBox::~ArrayBox() = default;

Variant::Variant(Array array) : v_(std::in_place_type<ArrayBox>, std::move(array)) {}

// Goes by the stored type, not the content: Dates and Booleans count as numbers, while Empty and a
// text like "12" do not.
bool Variant::is_number() const {
  switch (VarType(*this)) {
    case vbInteger:
    case vbLong:
    case vbSingle:
    case vbDouble:
    case vbCurrency:
    case vbDate:
    case vbBoolean:
    case vbByte:
      return true;
    default:
      return false;
  }
}

Array& Variant::array() {
  if (auto* box = std::get_if<ArrayBox>(&v_)) return box->get();
  throw RuntimeError(13);
}

const Array& Variant::array() const {
  if (const auto* box = std::get_if<ArrayBox>(&v_)) return box->get();
  throw RuntimeError(13);
}

void Array::ReDim(std::span<const Bounds> dimensions) {
  const std::uint64_t count = element_count(dimensions);
  // The new elements are built before any member changes, so an error raised up to here leaves the
  // old array whole.
  std::vector<Variant> fresh(static_cast<std::size_t>(count));
  dims_.assign(dimensions.begin(), dimensions.end());
  elements_ = std::move(fresh);
}

void Array::ReDim_Preserve(std::span<const Bounds> dimensions) {
  if (!allocated()) {
    ReDim(dimensions);
    return;
  }
  if (dimensions.size() != dims_.size()) throw RuntimeError(9);
  // Every extent but the last is part of a stride, so changing one would move existing elements.
  // Growing 2 x 3 to 2 x 4 keeps element (i, j) at i + 2 * j, counted from the lower bounds.
  for (std::size_t i = 0; i + 1 < dims_.size(); ++i) {
    if (dimensions[i] != dims_[i]) throw RuntimeError(9);
  }
  // Offsets count from the lower bound, so a new one would give the kept elements different
  // indices.
  if (dimensions.back().lower != dims_.back().lower) throw RuntimeError(9);
  const std::uint64_t count = element_count(dimensions);
  // The first index varies fastest, so the elements of the last dimension's leading
  // indices stay where they are and only the tail grows or shrinks.
  elements_.resize(static_cast<std::size_t>(count));
  // Set only after the resize has succeeded, so the bounds never promise elements that are not
  // there.
  dims_.back() = dimensions.back();
}

void Array::Erase() {
  dims_.clear();
  elements_.clear();
  // clear alone keeps the capacity; this asks the vector to give the memory back.
  elements_.shrink_to_fit();
}

// Dimensions are counted from 1, the stored bounds from 0.
std::int32_t Array::LBound(int dimension) const {
  if (dimension < 1 || dimension > dimensions()) throw RuntimeError(9);
  return dims_[static_cast<std::size_t>(dimension - 1)].lower;
}

std::int32_t Array::UBound(int dimension) const {
  if (dimension < 1 || dimension > dimensions()) throw RuntimeError(9);
  return dims_[static_cast<std::size_t>(dimension - 1)].upper;
}

std::size_t Array::offset(std::span<const std::int32_t> indices) const {
  // The empty test matters on its own: no indices would match no dimensions and yield offset 0 in
  // an array without elements.
  if (indices.size() != dims_.size() || dims_.empty()) throw RuntimeError(9);
  std::size_t result = 0;
  std::size_t stride = 1;
  for (std::size_t i = 0; i < dims_.size(); ++i) {
    const Bounds b = dims_[i];
    if (indices[i] < b.lower || indices[i] > b.upper) throw RuntimeError(9);
    // With bounds 1 To 3 and 0 To 4, index (2, 3) gives (2 - 1) * 1 + 3 * 3 = 10. The range check
    // above keeps each difference from being negative.
    result += static_cast<std::size_t>(std::int64_t{indices[i]} - b.lower) * stride;
    stride *= static_cast<std::size_t>(std::int64_t{b.upper} - b.lower + 1);
  }
  return result;
}

Variant& Array::at(std::span<const std::int32_t> indices) { return elements_[offset(indices)]; }

const Variant& Array::at(std::span<const std::int32_t> indices) const {
  return elements_[offset(indices)];
}

int VarType(const Variant& v) {
  struct Visitor {
    int operator()(Empty) const { return vbEmpty; }
    int operator()(Null) const { return vbNull; }
    int operator()(Integer) const { return vbInteger; }
    int operator()(Long) const { return vbLong; }
    int operator()(Single) const { return vbSingle; }
    int operator()(double) const { return vbDouble; }
    int operator()(Currency) const { return vbCurrency; }
    int operator()(DateTime) const { return vbDate; }
    int operator()(const std::string&) const { return vbString; }
    int operator()(bool) const { return vbBoolean; }
    int operator()(Byte) const { return vbByte; }
    // Elements are always Variants, so every array reports the same code whatever it holds.
    int operator()(const ArrayBox&) const { return vbArray + vbVariant; }
  };
  return std::visit(Visitor{}, v.value());
}

std::string TypeName(const Variant& v) {
  switch (VarType(v)) {
    case vbEmpty: return "Empty";
    case vbNull: return "Null";
    case vbInteger: return "Integer";
    case vbLong: return "Long";
    case vbSingle: return "Single";
    case vbDouble: return "Double";
    case vbCurrency: return "Currency";
    case vbDate: return "Date";
    case vbString: return "String";
    case vbBoolean: return "Boolean";
    case vbByte: return "Byte";
    // Stands for arrays, the one type without a case above; a new type in VarType needs its own
    // case here.
    default: return "Variant()";
  }
}

// A value that is not an array raises 13 in array() before the dimension is checked.
std::int32_t LBound(const Variant& v, int dimension) { return v.array().LBound(dimension); }
std::int32_t UBound(const Variant& v, int dimension) { return v.array().UBound(dimension); }

}  // namespace platform::rt
