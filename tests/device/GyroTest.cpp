/*
 * Checks that a rotation rate reaches the reader only when a source exists and the gyro is
 * enabled, and that it is zero otherwise. Injected rates stand in for hardware, while the SDL
 * sources run against whatever the machine has.
 */
#include "engine/device/Gyro.h"
#include "engine/device/SdlGyroSource.h"
#include "engine/device/SdlHapticsBackend.h"
#include "support/EngineTest.h"

using namespace engine;

namespace {

class GyroTest : public EngineTest {};

TEST_F(GyroTest, ADesktopHasNoGyroAndReadsZero) {
  Gyro::setEnabled(true);
  EXPECT_FALSE(Gyro::isSupported());
  EXPECT_EQ(Gyro::rotationRateUnbiased(), Vector3(0, 0, 0));
}

TEST_F(GyroTest, AnInjectedRateIsReadOnlyWhileTheGyroIsEnabled) {
  Gyro::InjectRotationRate({0.2f, -0.1f, 0});
  EXPECT_TRUE(Gyro::isSupported());
  // Injecting makes the gyro supported but does not enable it, so the rate still reads zero.
  EXPECT_EQ(Gyro::rotationRateUnbiased(), Vector3(0, 0, 0));
  Gyro::setEnabled(true);
  EXPECT_EQ(Gyro::rotationRateUnbiased(), Vector3(0.2f, -0.1f, 0));
  Gyro::InjectRotationRate({0, 1, 0});
  EXPECT_EQ(Gyro::rotationRateUnbiased(), Vector3(0, 1, 0));
  // The gyro stays enabled here; taking the source away is enough to bring the rate back to zero.
  Gyro::SetSource(nullptr);
  EXPECT_EQ(Gyro::rotationRateUnbiased(), Vector3(0, 0, 0));
}

TEST_F(GyroTest, SdlDevicesReportWhetherTheyExistAndAreHarmlessWhenMissing) {
  // Desktops (and this test machine) have neither; a phone has both.
  auto gyro = std::make_shared<SdlGyroSource>();
  Gyro::SetSource(gyro);
  Gyro::setEnabled(true);
  EXPECT_EQ(Gyro::isSupported(), gyro->available());
  if (!gyro->available()) {
    EXPECT_EQ(Gyro::rotationRateUnbiased(), Vector3(0, 0, 0));
  }
  SdlHapticsBackend rumble;
  rumble.Play(HapticPulse::Medium);
}

}  // namespace
