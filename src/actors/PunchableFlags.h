#pragma once
#include "actors/IPunchable.h"

// A punchable whose two flags are plain fields behind the accessors (fans, props, pieces).
class PunchableFlags : public IPunchable {
 public:
  bool isUsedByPlayer = false;
  bool isUsedByVIP = false;

  bool IsUsedByPlayer() const override { return isUsedByPlayer; }
  void SetIsUsedByPlayer(bool value) override { isUsedByPlayer = value; }
  bool IsUsedByVIP() const override { return isUsedByVIP; }
  void SetIsUsedByVIP(bool value) override { isUsedByVIP = value; }
};
