// The one header the program includes for the platform.
#pragma once

#include "platform/api/crt.h"
#include "platform/api/extensions.h"
#include "platform/api/gdi.h"
#include "platform/api/kernel.h"
#include "platform/api/mci.h"
#include "platform/api/messages.h"
#include "platform/api/registry.h"
#include "platform/api/shell.h"
#include "platform/api/types.h"
#include "platform/api/user.h"
