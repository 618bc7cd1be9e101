/*
 * Pins the settings file's name, so changing it fails here.
 */
#include <gtest/gtest.h>
#include "startup/settings.h"

TEST(Smoke, SettingsFileName) { EXPECT_STREQ(settings_file_name, "brambleby-lumo.cfg"); }
