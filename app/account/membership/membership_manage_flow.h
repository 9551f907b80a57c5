#pragma once

#include <QPointer>
#include <QString>

#include <QCoro/QCoroTask>

#include <functional>
#include <memory>
#include <optional>

#include "membership_backend.h"
#include "membership_prompts.h"

// Cancel, cancel with refund or resume, as the server's label for the manage button says:
// the confirmation, the blocking progress dialog around the call, and the result. The
// membership dialog and the status card both run it, each with its own prompts; `stillShown`
// says whether the one that started it is still there, and when it is not after a wait, the
// flow ends silently. Answers the server's success flag, or nothing when it ended early.
QCoro::Task<std::optional<bool>> runMembershipManageFlow(std::shared_ptr<MembershipBackend> backend,
                                                         QPointer<MembershipPrompts> prompts, QString actionLabel,
                                                         std::function<bool()> stillShown);
