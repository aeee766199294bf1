// The I/O status every DOS call returns: 0 for success, else the DOS error
// code of what went wrong. These are all the codes the services give.
#pragma once

#include <cstdint>

constexpr uint16_t kDosOk = 0;
constexpr uint16_t kDosFileNotFound = 2;
constexpr uint16_t kDosPathNotFound = 3;
constexpr uint16_t kDosTooManyOpenFiles = 4;
constexpr uint16_t kDosAccessDenied = 5;
constexpr uint16_t kDosInvalidHandle = 6;
constexpr uint16_t kDosInvalidDrive = 15;
constexpr uint16_t kDosCurrentDirectory = 16;  // can't remove the current directory
constexpr uint16_t kDosNoMoreFiles = 18;
constexpr uint16_t kDosWriteFault = 29;
// DOS's sharing violation: a write refused because a link another user
// planted in a shared folder stands where the target goes.
constexpr uint16_t kDosLinkRefused = 32;
constexpr uint16_t kDosReadFault = 30;
constexpr uint16_t kDosDiskReadError = 100;
constexpr uint16_t kDosDiskWriteError = 101;
constexpr uint16_t kDosFileNotOpen = 103;
constexpr uint16_t kDosDriveNotReady = 152;
