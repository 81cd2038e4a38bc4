/*
 * Holds, behind one lock, the four language sources, the product name and the three message
 * handlers, and answers the other code from them. A slot can be replaced at any time, so readers
 * copy the pointer or handler under the lock and use the copy after releasing it. Texts pass
 * through entry(), which fetches a whole "text|hint" entry for the two text functions to split.
 */
#include "Z72.Util.Hooks.h"

#include <QMutex>
#include <QMutexLocker>
#include <array>

namespace {
QMutex gMutex;
std::array<std::shared_ptr<const TextSource>, 4> gSources;
QString gProgramName = QStringLiteral("QUORVA");
QuestionHandler gQuestion;
InformationHandler gInformation;
InformationHandler gWarning;

QString entry(int id, int idioma)
{
    // A negative id reads the same entry as its positive one: -12 gives entry 12. The local
    // pointer keeps the source alive if SetTextSource replaces it during the read.
    std::shared_ptr<const TextSource> src = DonaTextSource(idioma);
    return src ? src->LlegeixTextiHint(id < 0 ? -id : id) : QString();
}
}

void SetTextSource(int idioma, std::shared_ptr<const TextSource> source)
{
    if (idioma < 0 || idioma > 3)
        return;
    QMutexLocker lock(&gMutex);
    gSources[size_t(idioma)] = std::move(source);
}

std::shared_ptr<const TextSource> DonaTextSource(int idioma)
{
    if (idioma < 0 || idioma > 3)
        return nullptr;
    QMutexLocker lock(&gMutex);
    return gSources[size_t(idioma)];
}

QString DonaTextIdioma(int id, int idioma)
{
    const QString e = entry(id, idioma);
    if (e.isEmpty())
        return QString::number(id < 0 ? -id : id);
    const qsizetype bar = e.indexOf(QLatin1Char('|'));
    return bar < 0 ? e : e.left(bar);
}

QString DonaHintIdioma(int id, int idioma)
{
    const QString e = entry(id, idioma);
    const qsizetype bar = e.indexOf(QLatin1Char('|'));
    // Later bars stay in the hint, which is cut at 1000 characters.
    return bar < 0 ? QString() : e.mid(bar + 1, 1000);
}

void SetNomPrograma(const QString& name)
{
    QMutexLocker lock(&gMutex);
    gProgramName = name;
}

QString DonaNomPrograma()
{
    QMutexLocker lock(&gMutex);
    return gProgramName;
}

void SetQuestionHandler(QuestionHandler handler)
{
    QMutexLocker lock(&gMutex);
    gQuestion = std::move(handler);
}

void SetInformationHandler(InformationHandler handler)
{
    QMutexLocker lock(&gMutex);
    gInformation = std::move(handler);
}

void SetWarningHandler(InformationHandler handler)
{
    QMutexLocker lock(&gMutex);
    gWarning = std::move(handler);
}

int PreguntaSiNo(const QuestionRequest& request)
{
    QuestionHandler h;
    {
        QMutexLocker lock(&gMutex);
        // Copied so that the handler runs unlocked: the mutex is not recursive, and a handler that
        // read a text or set a slot would otherwise deadlock.
        h = gQuestion;
    }
    return h ? h(request) : mrNo;
}

void MostraInformacio(const QString& text, const QString& caption)
{
    InformationHandler h;
    {
        QMutexLocker lock(&gMutex);
        h = gInformation;
    }
    if (h)
        h(text, caption);
}

void MostraAvis(const QString& text, const QString& caption)
{
    InformationHandler h;
    {
        QMutexLocker lock(&gMutex);
        h = gWarning;
    }
    if (h)
        h(text, caption);
}
