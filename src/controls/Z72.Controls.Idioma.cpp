#include "Z72.Controls.Idioma.h"
#include "Z72.Controls.IdiomaItems.h"

#include "Z72.Util.System.h"
#include "Z72.Util.TextCatalogue.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QMutexLocker>
#include <array>

namespace {

QMutex gCacheMutex;
QHash<QString, std::shared_ptr<const TextCatalogue>> gCache;
QString gDirectori;
std::function<void()> gPosaIdiomaAPrograma;

// Loads a catalogue file once per process; null when the file cannot be read.
std::shared_ptr<const TextCatalogue> carregaCataleg(const QString& path)
{
    const QString key = QFileInfo(path).absoluteFilePath();
    QMutexLocker lock(&gCacheMutex);
    if (auto it = gCache.constFind(key); it != gCache.constEnd())
        return it.value();
    auto cataleg = std::make_shared<TextCatalogue>();
    if (!cataleg->Load(key))
        return nullptr;
    gCache.insert(key, cataleg);
    return cataleg;
}

// Hands a tZ72Idioma to the helper library as a text source; follows later re-openings.
class FontIdioma : public TextSource {
public:
    explicit FontIdioma(tZ72Idioma& idioma) : fIdioma(idioma) {}
    QString LlegeixTextiHint(int id) const override { return fIdioma.LlegeixTextiHint(id, true); }

private:
    tZ72Idioma& fIdioma;
};

}

bool tZ72Idioma::ObraLlibreria(const QString& parPrograma2, bool parDeLListat, int parNumIdioma,
                               const QString& parDirectori)
{
    QMutexLocker lock(&fMutex);
    if (parNumIdioma == NumIdioma && parPrograma2 == Programa2B && fCataleg)
        return true;
    if (parPrograma2.isEmpty())
        return false;
    fCataleg.reset();
    NumIdioma = parNumIdioma;
    Programa2B = parPrograma2;
    const QString dir = parDirectori.isEmpty() ? DirectoriPerDefecte() : parDirectori;
    const QString nom = TextCatalogue::FileName(parPrograma2, parDeLListat, parNumIdioma);
    fCataleg = carregaCataleg(dir.isEmpty() ? nom : QDir(dir).filePath(nom));
    return fCataleg != nullptr;
}

void tZ72Idioma::TancaLlibreria()
{
    QMutexLocker lock(&fMutex);
    fCataleg.reset();
}

bool tZ72Idioma::Obert() const
{
    QMutexLocker lock(&fMutex);
    return fCataleg != nullptr;
}

bool tZ72Idioma::llegeixEntrada(int id, QString& entrada)
{
    entrada.clear();
    if (!Obert() && !ObraLlibreria(Programa2B, DeLlistat, NumIdioma))
        return false;
    QMutexLocker lock(&fMutex);
    if (!fCataleg)
        return false;
    entrada = fCataleg->LlegeixTextiHint(id).left(1000);
    return !entrada.isEmpty();
}

void tZ72Idioma::LlegeixTextiHintSeparats(int Num, QString& text, QString& hint)
{
    const int id = Num < 0 ? -Num : Num;
    text.clear();
    hint.clear();
    if (id == 0)
        return;
    if (fMostraIDEnllocLang == 1) {
        text = QString::number(id);
        return;
    }
    QString entrada;
    if (llegeixEntrada(id, entrada)) {
        const qsizetype bar = entrada.indexOf(QLatin1Char('|'));
        text = bar < 0 ? entrada : entrada.left(bar);
        hint = bar < 0 ? QString() : entrada.mid(bar + 1);
    } else {
        // A missing id shows its number rather than an empty caption.
        text = QString::number(id);
    }
    if (fMostraIDEnllocLang == 2) {
        text = QString::number(id) + QLatin1Char(' ') + text;
        hint.clear();
    }
}

QString tZ72Idioma::LlegeixText(int Num)
{
    if (fMostraIDEnllocLang == 1)
        return QString::number(Num);
    QString text, hint;
    LlegeixTextiHintSeparats(Num, text, hint);
    return text;
}

QString tZ72Idioma::LlegeixHint(int Num)
{
    if (fMostraIDEnllocLang == 1)
        return QString::number(Num);
    QString text, hint;
    LlegeixTextiHintSeparats(Num, text, hint);
    return hint;
}

QString tZ72Idioma::LlegeixTextiHint(int Num, bool parMostraIDEnllocLangQuanCalgui)
{
    if (fMostraIDEnllocLang == 1)
        return QString::number(Num);
    const int id = Num < 0 ? -Num : Num;
    QString entrada;
    if (id != 0)
        llegeixEntrada(id, entrada);
    if (fMostraIDEnllocLang == 2 && parMostraIDEnllocLangQuanCalgui)
        entrada = QString::number(Num) + QLatin1Char(' ') + entrada;
    return entrada;
}

void tZ72Idioma::SetMostraIDEnllocLang(int valor)
{
    if (valor == fMostraIDEnllocLang)
        return;
    fMostraIDEnllocLang = valor;
    if (this == &Idioma())
        PosaIdiomaAPrograma();
}

void tZ72Idioma::VariaMostraIDEnllocLang()
{
    if (EsEntornDesenvolupament())
        SetMostraIDEnllocLang((fMostraIDEnllocLang + 1) % 3);
}

void tZ72Idioma::SetDirectoriPerDefecte(const QString& dir)
{
    QMutexLocker lock(&gCacheMutex);
    gDirectori = dir;
}

QString tZ72Idioma::DirectoriPerDefecte()
{
    QMutexLocker lock(&gCacheMutex);
    return gDirectori;
}

void tZ72Idioma::SetPosaIdiomaAPrograma(std::function<void()> handler)
{
    gPosaIdiomaAPrograma = std::move(handler);
}

void PosaIdiomaAPrograma()
{
    if (gPosaIdiomaAPrograma)
        gPosaIdiomaAPrograma();
}

tZ72Idioma& Idioma()
{
    static tZ72Idioma idioma;
    return idioma;
}

tZ72Idioma& IdiomaLlistats(int n)
{
    static std::array<tZ72Idioma, 3> llistats;
    return llistats[size_t(qBound(1, n, 3) - 1)];
}

bool InstallaIdiomes(const QString& dirLang, const QString& programa2B, int idioma)
{
    tZ72Idioma::SetDirectoriPerDefecte(dirLang);
    const bool ok = Idioma().ObraLlibreria(programa2B, false, idioma);
    SetTextSource(0, std::make_shared<FontIdioma>(Idioma()));
    for (int n = 1; n <= 3; ++n) {
        tZ72Idioma& llistat = IdiomaLlistats(n);
        llistat.DeLlistat = true;
        // An installation may ship only the first report catalogue: the others then read it.
        if (!llistat.ObraLlibreria(programa2B, true, n))
            llistat.ObraLlibreria(programa2B, true, 1);
        SetTextSource(n, std::make_shared<FontIdioma>(llistat));
    }
    return ok;
}

QStringList ItemsIdiomaOReserva(int id, const QString& parReserva)
{
    const QString entrada = Idioma().LlegeixTextiHint(id, false);
    const bool buida = entrada.trimmed().isEmpty() || entrada.trimmed() == QString::number(id);
    return (buida ? parReserva : entrada).split(QLatin1Char('|'));
}

QString TextIdiomaOReserva(int id, const QString& parReserva)
{
    const QString text = Idioma().LlegeixText(id);
    return text.trimmed().isEmpty() || text.trimmed() == QString::number(id) ? parReserva : text;
}
