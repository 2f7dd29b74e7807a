/*
 * Checks the divisor that shrinks a picture for printing, first computed from bare dimensions,
 * then looked up by picture key, where the answer can also be unknown.
 */
#include "print/print_reduction.h"

#include <cstdint>
#include <optional>

#include <gtest/gtest.h>

#include "main_window/testing/window_test_host.h"
#include "platform/forms/testing/forms_gtest.h"

namespace korvo {
namespace {

TEST(PrinterReduction, KeepsBothSidesWithinTheLimitUpToEight) {
  struct Case {
    std::int64_t width, height;
    std::int32_t divisor;
  };
  // The expected values fit truncated quotients against a limit of 2048: 8193 / 4 gives 2048 and
  // passes, 8196 / 4 gives 2049 and needs 8. At 20000 the divisor stays 8, although 2500 is still
  // over.
  for (const Case& c : {Case{5000, 3000, 4}, Case{4096, 2048, 2}, Case{20000, 1000, 8},
                        Case{2048, 2048, 1}, Case{2049, 10, 2}, Case{10, 8192, 4},
                        Case{8193, 8192, 4}, Case{8196, 8192, 8}, Case{0, 0, 1}}) {
    SCOPED_TRACE(::testing::Message() << c.width << " x " << c.height);
    EXPECT_EQ(Printer_Reduction(c.width, c.height), c.divisor);
  }
}

class KnownPrintDivisor : public platform::test::FormsTest {
 protected:
  korvo::testing::Window_Test_Host program{
      env().temp_dir(),
      {{.name = "plain.jpg", .width = 160, .height = 120, .script = "ConOpt(0.005,0.005,LUM)"},
       {.name = "cropped.jpg", .width = 160, .height = 120, .script = "Crop(1,2,3,4)"}}};
};

TEST_F(KnownPrintDivisor, ComesFromTheFileUnlessTheScriptChangesTheSize) {
  EXPECT_EQ(Known_Print_Divisor(program.form, program.Key(1)), std::optional<std::int32_t>(1));
  // Crop changes the size, so the file's own 160 x 120 cannot settle the divisor.
  EXPECT_EQ(Known_Print_Divisor(program.form, program.Key(2)), std::nullopt);
  // A key that neither picture has gives no value instead of a default of 1.
  EXPECT_EQ(Known_Print_Divisor(program.form, 9999), std::nullopt);
}

}  // namespace
}  // namespace korvo
