/*
 * Ties BeginWait and EndWait to a scope. Both go through Host(), so a HostScope must outlive the
 * cursor.
 */
#include "platform/host/status.h"

#include "platform/host/host.h"

namespace dravex {

WaitCursor::WaitCursor() { Host().status.BeginWait(); }

WaitCursor::~WaitCursor() { Host().status.EndWait(); }

}  // namespace dravex
