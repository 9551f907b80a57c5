# The membership dialog, plan changes, payment prompts and how a plan reads.
corvanta_app_sources(
  CXX membership_backend.cpp
      membership_backend.h
      membership_dialog.cpp
      membership_dialog.h
      membership_dialog_state.cpp
      membership_dialog_state.h
      membership_manage_flow.cpp
      membership_manage_flow.h
      membership_prompts.cpp
      membership_prompts.h
      membership_rules.cpp
      membership_rules.h
      membership_texts.cpp
      membership_texts.h
      plan_change_texts.cpp
      plan_change_texts.h
  QML AnnualActiveNotice.qml
      ConsentCheckRow.qml
      CurrentMembershipCard.qml
      MembershipDialog.qml
      MembershipFilledButton.qml
      MembershipOutlinedButton.qml
      MembershipProgressDialog.qml
      MembershipPromptDialogs.qml
      OrderSummary.qml
      OrderSummaryRow.qml
      PaymentConsents.qml
      PlanChangeConfirmDialog.qml
      PlanOptionTile.qml
      UpgradeChargeNotice.qml)
