/*
 * Settles which compiled copy of the vector loops runs and keeps the answer in one atomic value
 * for the whole process. The first call of Running() passes the environment's text and the best
 * copy found by probing the processor to Choose_Vector_Copy, prints a refusal if there is one, and
 * stores the result. Later calls load that value, and Pin_Vector_Copy replaces it after probing
 * again. Copies are compared as numbers, so the enumerators must stay in ascending order of level.
 */
#include "imagelib/vector_copies.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <iterator>

namespace pelorix {
namespace {

// Indexed by the enumerator's value; the assertion below checks the count, not the order.
constexpr const char* kNames[] = {"plain", "avx2", "avx512", "avx512vbmi"};
static_assert(std::size(kNames) == kVector_Copies.size(), "a name for each copy");

// "plain, avx2, ...": every copy's name, for a refusal.
std::string Every_Name() {
  std::string names;
  for (const char* name : kNames) names += (names.empty() ? "" : ", ") + std::string(name);
  return names;
}

std::atomic<Vector_Copy>& Running() {
  // A local static is initialised once, on first use, even when another file's initialiser asks
  // before kChosen_At_Load does.
  static std::atomic<Vector_Copy> running = [] {
    const Vector_Copy_Choice choice =
        Choose_Vector_Copy(std::getenv(kVector_Copy_Setting), Best_Vector_Copy());
    if (!choice.refusal.empty()) std::fprintf(stderr, "%s\n", choice.refusal.c_str());
    return choice.copy;
  }();
  return running;
}

// Chosen as the library loads, so that a refusal is written before any work, not in the
// middle of the first operation.
[[maybe_unused]] const bool kChosen_At_Load = (Running(), true);

}  // namespace

const char* Vector_Copy_Name(Vector_Copy copy) { return kNames[static_cast<int>(copy)]; }

std::optional<Vector_Copy> Vector_Copy_Named(std::string_view name) {
  for (Vector_Copy copy : kVector_Copies)
    if (name == Vector_Copy_Name(copy)) return copy;
  return std::nullopt;
}

bool Processor_Runs(Vector_Copy copy) {
  if (copy == Vector_Copy::kPlain) return true;
#if defined(__x86_64__) && defined(__GNUC__)
  __builtin_cpu_init();  // may run before the constructors that would otherwise do it
  const bool avx2 = __builtin_cpu_supports("avx2");
#if defined(__clang__)
  // This compiler names features one by one, not levels: x86-64-v4's vector part.
  const bool v4 = avx2 && __builtin_cpu_supports("bmi") && __builtin_cpu_supports("bmi2") &&
                  __builtin_cpu_supports("fma") && __builtin_cpu_supports("avx512f") &&
                  __builtin_cpu_supports("avx512bw") && __builtin_cpu_supports("avx512cd") &&
                  __builtin_cpu_supports("avx512dq") && __builtin_cpu_supports("avx512vl");
#else
  const bool v4 = __builtin_cpu_supports("x86-64-v4");
#endif
  switch (copy) {
    case Vector_Copy::kAVX2: return avx2;
    case Vector_Copy::kAVX512: return v4;
    // VBMI alone is not enough, since this copy also uses the v4 instructions.
    case Vector_Copy::kAVX512_VBMI: return v4 && __builtin_cpu_supports("avx512vbmi");
    default: return false;
  }
#else
  return false;
#endif
}

Vector_Copy Best_Vector_Copy() {
  Vector_Copy best = Vector_Copy::kPlain;
  // The last copy that passes wins, so the array must ascend: with AVX2 but no AVX-512, best moves
  // from plain to avx2 and stays there.
  for (Vector_Copy copy : kVector_Copies)
    if (Processor_Runs(copy)) best = copy;
  return best;
}

Vector_Copy_Choice Choose_Vector_Copy(const char* setting, Vector_Copy best) {
  if (setting == nullptr || *setting == '\0') return {best, {}};
  const std::string best_name = Vector_Copy_Name(best);
  // The match is exact, case included: "AVX2" names no copy.
  const std::optional<Vector_Copy> named = Vector_Copy_Named(setting);
  if (!named) {
    return {best, std::string("Pelorix: ") + kVector_Copy_Setting + " is \"" + setting +
                      "\", which names no copy of the vector code (" + Every_Name() + "); the " +
                      best_name + " copy runs."};
  }
  // With best at avx2 (1), "avx512" (2) is refused and "plain" (0) is accepted.
  if (*named > best) {
    return {best, std::string("Pelorix: ") + kVector_Copy_Setting + " asks for the " + setting +
                      " copy of the vector code, which this processor cannot run; the " +
                      best_name + " copy runs."};
  }
  return {*named, {}};
}

// Relaxed order is enough because no other data is published through this value.
Vector_Copy Running_Vector_Copy() { return Running().load(std::memory_order_relaxed); }

Vector_Copy Running_Vector_Copy_Up_To(Vector_Copy highest) {
  const Vector_Copy running = Running_Vector_Copy();
  // With highest at avx2, a running avx512 gives avx2, while a running plain stays plain.
  return running > highest ? highest : running;
}

bool Pin_Vector_Copy(Vector_Copy copy) {
  if (!Processor_Runs(copy)) return false;
  Running().store(copy, std::memory_order_relaxed);
  return true;
}

}  // namespace pelorix
