#pragma once

#include <QString>

#include "supabase/json.h"

// JSON written with single quotes ({'k': 'v'}), which reads well inside C++ string
// literals and which moc's tokenizer handles (it misreads raw strings holding quotes).
inline supabase::Json jsonLiteral(const QString &text)
{
    QString json = text;
    json.replace(u'\'', u'"');
    return supabase::Json::parse(json.toStdString());
}
