#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

// The terms of service and the privacy policy built into the application.

struct TermsClause {
    QString title;
    QString body; // one paragraph
};

struct PrivacySection {
    QString title;
    QStringList lines; // a lead sentence and item lines, one paragraph each
};

namespace legal_documents {

QString termsTitle();
QList<TermsClause> termsClauses();
QString privacyTitle();
QString privacyIntro();
QList<PrivacySection> privacySections();

} // namespace legal_documents

// The two documents as the view reads them: lists of {title, paragraphs}, a clause's body
// being its one paragraph.
class LegalDocuments : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QString termsTitle READ termsTitle CONSTANT)
    Q_PROPERTY(QVariantList termsSections READ termsSections CONSTANT)
    Q_PROPERTY(QString privacyTitle READ privacyTitle CONSTANT)
    Q_PROPERTY(QString privacyIntro READ privacyIntro CONSTANT)
    Q_PROPERTY(QVariantList privacySections READ privacySections CONSTANT)

public:
    explicit LegalDocuments(QObject *parent = nullptr) : QObject(parent) {}

    QString termsTitle() const { return legal_documents::termsTitle(); }
    QVariantList termsSections() const;
    QString privacyTitle() const { return legal_documents::privacyTitle(); }
    QString privacyIntro() const { return legal_documents::privacyIntro(); }
    QVariantList privacySections() const;
};
