// The forms runtime's values: the scalar types, Empty and Null, and arrays of one to three
// dimensions with any bounds, held by one Variant with value semantics (copying a Variant
// that holds an array copies the array, as assignment does in the runtime).
#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace platform::rt {

// VarType results.
enum VbVarType : int {
  vbEmpty = 0,
  vbNull = 1,
  vbInteger = 2,
  vbLong = 3,
  vbSingle = 4,
  vbDouble = 5,
  vbCurrency = 6,
  vbDate = 7,
  vbString = 8,
  vbObject = 9,
  vbError = 10,
  vbBoolean = 11,
  vbVariant = 12,
  vbDataObject = 13,
  vbDecimal = 14,
  vbByte = 17,
  vbArray = 8192,
};

using Integer = std::int16_t;
using Long = std::int32_t;
using Single = float;
using Byte = std::uint8_t;

struct Empty {
  friend bool operator==(Empty, Empty) = default;
};
struct Null {
  friend bool operator==(Null, Null) = default;
};

// A fixed-point amount: the value times 10000, so four decimals are exact.
struct Currency {
  std::int64_t scaled = 0;
  static constexpr std::int64_t kScale = 10000;
  double to_double() const { return static_cast<double>(scaled) / kScale; }
  friend auto operator<=>(Currency, Currency) = default;
};

// A date and time as a serial: days since 1899-12-30, the time of day as the fraction.
struct DateTime {
  double serial = 0;
  friend auto operator<=>(DateTime, DateTime) = default;
};

class Array;
class Variant;

// Owns an Array inside a Variant and copies it deeply.
class ArrayBox {
 public:
  explicit ArrayBox(Array array);
  ArrayBox(const ArrayBox& other);
  ArrayBox(ArrayBox&& other) noexcept;
  ArrayBox& operator=(const ArrayBox& other);
  ArrayBox& operator=(ArrayBox&& other) noexcept;
  ~ArrayBox();

  Array& get() { return *array_; }
  const Array& get() const { return *array_; }

 private:
  std::unique_ptr<Array> array_;
};

class Variant {
 public:
  using Value = std::variant<Empty, Null, Integer, Long, Single, double, Currency, DateTime,
                             std::string, bool, Byte, ArrayBox>;

  Variant() = default;
  Variant(Empty) {}
  Variant(Null v) : v_(v) {}
  Variant(Integer v) : v_(v) {}
  Variant(Long v) : v_(v) {}
  Variant(Single v) : v_(v) {}
  Variant(double v) : v_(v) {}
  Variant(Currency v) : v_(v) {}
  Variant(DateTime v) : v_(v) {}
  Variant(std::string v) : v_(std::move(v)) {}
  Variant(std::string_view v) : v_(std::string(v)) {}
  Variant(const char* v) : v_(std::string(v)) {}
  Variant(bool v) : v_(v) {}
  Variant(Byte v) : v_(v) {}
  Variant(Array array);

  const Value& value() const { return v_; }
  Value& value() { return v_; }

  template <class T>
  const T* get_if() const { return std::get_if<T>(&v_); }
  template <class T>
  T* get_if() { return std::get_if<T>(&v_); }

  bool is_empty() const { return std::holds_alternative<Empty>(v_); }
  bool is_null() const { return std::holds_alternative<Null>(v_); }
  bool is_string() const { return std::holds_alternative<std::string>(v_); }
  bool is_array() const { return std::holds_alternative<ArrayBox>(v_); }
  // Integer, Long, Single, Double, Currency, Date, Boolean or Byte.
  bool is_number() const;

  // The array held; raises 13 when the Variant holds no array.
  Array& array();
  const Array& array() const;

 private:
  Value v_;
};

// One dimension's bounds; an empty dimension has upper = lower - 1.
struct Bounds {
  std::int32_t lower = 0;
  std::int32_t upper = -1;
  friend bool operator==(Bounds, Bounds) = default;
};

// An array of Variants with 1 to 3 dimensions. A new or erased array has no storage:
// its bounds and elements raise 9 until ReDim gives it some.
class Array {
 public:
  static constexpr int kMaxDimensions = 3;

  Array() = default;
  explicit Array(std::span<const Bounds> dimensions) { ReDim(dimensions); }
  Array(std::initializer_list<Bounds> dimensions) { ReDim(dimensions); }

  // New storage with every element Empty. Raises 9 for 0 or more than 3 dimensions or an
  // upper bound below lower - 1, and 7 when the elements would not fit in memory.
  void ReDim(std::span<const Bounds> dimensions);
  void ReDim(std::initializer_list<Bounds> dimensions) {
    ReDim(std::span<const Bounds>(dimensions.begin(), dimensions.size()));
  }
  // Keeps the elements: only the upper bound of the last dimension may change (else 9).
  // An array without storage is simply dimensioned.
  void ReDim_Preserve(std::span<const Bounds> dimensions);
  void ReDim_Preserve(std::initializer_list<Bounds> dimensions) {
    ReDim_Preserve(std::span<const Bounds>(dimensions.begin(), dimensions.size()));
  }
  // Frees the storage.
  void Erase();

  bool allocated() const { return !dims_.empty(); }
  int dimensions() const { return static_cast<int>(dims_.size()); }
  std::size_t size() const { return elements_.size(); }

  // Bounds of dimension 1..dimensions(); 9 outside that or without storage.
  std::int32_t LBound(int dimension = 1) const;
  std::int32_t UBound(int dimension = 1) const;

  // The element at one index per dimension; 9 for a wrong count or an index out of range.
  Variant& at(std::span<const std::int32_t> indices);
  const Variant& at(std::span<const std::int32_t> indices) const;
  Variant& at(std::initializer_list<std::int32_t> indices) {
    return at(std::span<const std::int32_t>(indices.begin(), indices.size()));
  }
  const Variant& at(std::initializer_list<std::int32_t> indices) const {
    return at(std::span<const std::int32_t>(indices.begin(), indices.size()));
  }

  // Elements in storage order: the first index varies fastest.
  std::span<Variant> elements() { return elements_; }
  std::span<const Variant> elements() const { return elements_; }

 private:
  std::size_t offset(std::span<const std::int32_t> indices) const;

  std::vector<Bounds> dims_;
  std::vector<Variant> elements_;
};

// VarType and TypeName as the runtime gives them; an array of Variants is
// vbArray + vbVariant and "Variant()".
int VarType(const Variant& v);
std::string TypeName(const Variant& v);

// LBound / UBound of the array a Variant holds: 13 for a non-array, 9 for a bad dimension
// or an erased array.
std::int32_t LBound(const Variant& v, int dimension = 1);
std::int32_t UBound(const Variant& v, int dimension = 1);

}  // namespace platform::rt
