#pragma once

#include <QString>
#include <QValidator>
#include <QtQml/qqmlregistration.h>

// What a one-line field keeps of typed or pasted text: no line break of any kind and no other
// control character (a pasted "secret⏎" or "secret⇥" would otherwise become a password nobody
// can type: Return submits and Tab moves the focus), except that, when `tabsAsSpaces`, each tab
// becomes a space.
QString oneLineText(const QString &text, bool tabsAsSpaces);

// The validator of every one-line field (e-mail, password, name, code boxes): it cleans each
// change before the field keeps it, so the field, its bindings and its signals only ever see
// the cleaned text.
class OneLineValidator : public QValidator {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool tabsAsSpaces READ tabsAsSpaces WRITE setTabsAsSpaces NOTIFY tabsAsSpacesChanged)

public:
    using QValidator::QValidator;

    bool tabsAsSpaces() const { return tabsAsSpaces_; }
    void setTabsAsSpaces(bool tabsAsSpaces);

    State validate(QString &input, int &position) const override;

signals:
    void tabsAsSpacesChanged();

private:
    bool tabsAsSpaces_ = false;
};
