#include "support/scripted_prompts.h"

namespace morrowby {

QStringList ScriptedPrompts::messages() const
{
    QStringList out;
    for (const auto& a : asked)
        if (a.kind == QLatin1String("message"))
            out << a.text;
    return out;
}

void ScriptedPrompts::message(const QString& text)
{
    asked.push_back({QStringLiteral("message"), text, {}});
    if (onMessage)
        onMessage(text);
}

bool ScriptedPrompts::okCancel(const QString& text)
{
    asked.push_back({QStringLiteral("okCancel"), text, {}});
    if (choices.empty())
        return true;
    const bool c = choices.front();
    choices.pop_front();
    return c;
}

bool ScriptedPrompts::yesNo(const QString& text)
{
    asked.push_back({QStringLiteral("yesNo"), text, {}});
    if (choices.empty())
        return true;
    const bool c = choices.front();
    choices.pop_front();
    return c;
}

QString ScriptedPrompts::input(const QString& prompt, const QString& /*title*/, const QString& proposed)
{
    asked.push_back({QStringLiteral("input"), prompt, proposed});
    if (inputs.empty())
        return proposed;
    QString a = inputs.front();
    inputs.pop_front();
    return a;
}

QString ScriptedPrompts::saveFileName(const QString& title, const QString& proposedPath, const QString& /*filter*/)
{
    asked.push_back({QStringLiteral("saveFile"), title, proposedPath});
    if (saveFiles.empty())
        return proposedPath;
    QString a = saveFiles.front();
    saveFiles.pop_front();
    return a;
}

} // namespace morrowby
