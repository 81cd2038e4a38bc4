/*
 * Reads the compiled help file through chmlib and turns its string table into a map from a help
 * context to the page entry that holds it. All state sits in one function-local tMagatzem: reading
 * an entry opens the storage on demand, and asking for the page of a context loads the table on
 * demand, which itself reads an entry. A failed open or an empty table is remembered as done, so
 * neither is tried again until TancaMagatzemAjuda resets the state.
 */
#include "Z72.Help.Magatzem.h"

#include "Z72.Util.Paths.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <chm_lib.h>

namespace {

// Chm is null both before the first open and after a failed one; Obert tells the two apart.
// Anclatges and Pagines run in parallel: index i of one belongs to index i of the other.
struct tMagatzem {
    QString Fitxer;
    QString Refusat;  // why the file was not opened: damaged or not the one built
    chmFile* Chm = nullptr;
    bool Obert = false;  // an open was tried (it may have failed)
    bool TaulaCarregada = false;
    QStringList Anclatges;
    QStringList Pagines;
};

tMagatzem& magatzem()
{
    static tMagatzem m;
    return m;
}

QString& fitxerAplicacio()
{
    static QString f;
    return f;
}

// Empty means that no other digest was accepted.
QByteArray& digestAcceptat()
{
    static QByteArray d;
    return d;
}

// Reads one object of the open file whole, within the size limit.
bool llegeixObjecte(const QByteArray& parCami, QByteArray& parDesti)
{
    chmFile* chm = magatzem().Chm;
    if (!chm)
        return false;
    chmUnitInfo ui{};
    if (chm_resolve_object(chm, parCami.constData(), &ui) != CHM_RESOLVE_SUCCESS)
        return false;
    // The length comes from the file itself, so it is checked before it sizes the buffer.
    if (ui.length > LONGUINT64(MidaMaximaEntradaAjuda))
        return false;
    QByteArray dades(qsizetype(ui.length), Qt::Uninitialized);
    qint64 llegits = 0;
    // Read in 1024-byte pieces; a short read before the end means damaged data.
    while (llegits < qint64(ui.length)) {
        const qint64 tros = qMin<qint64>(1024, qint64(ui.length) - llegits);
        const LONGINT64 n = chm_retrieve_object(chm, &ui, reinterpret_cast<unsigned char*>(dades.data()) + llegits,
                                                LONGUINT64(llegits), tros);
        if (n != tros)
            return false;
        llegits += n;
    }
    // parDesti is assigned only here, so a read that fails halfway never hands out partial data.
    parDesti = std::move(dades);
    return true;
}

}  // namespace

QString FitxerAjudaAplicacio()
{
    return fitxerAplicacio();
}

void PosaFitxerAjudaAplicacio(const QString& parNom)
{
    fitxerAplicacio() = parNom;
}

bool InstallaFitxerAjuda(const QString& parOrigen, const QString& parNom)
{
    const QFileInfo origen(parOrigen);
    if (!origen.isFile())
        return false;
    const QString desti = LocalPath(parNom);
    const QFileInfo actual(desti);
    // Equal size and a date not older than the source's count as installed.
    if (actual.isFile() && actual.size() == origen.size() && actual.lastModified() >= origen.lastModified())
        return true;
    if (!QDir().mkpath(actual.absolutePath()))
        return false;
    // Written beside it and renamed, so that a reader never sees half a file.
    const QString temporal = desti + QStringLiteral(".nou");
    // QFile::copy and QFile::rename do not overwrite: a leftover temporary must go before the
    // copy, and the old target before the rename.
    QFile::remove(temporal);
    if (!QFile::copy(parOrigen, temporal))
        return false;
    QFile::remove(desti);
    return QFile::rename(temporal, desti);
}

void ObreMagatzemAjuda()
{
    tMagatzem& m = magatzem();
    if (m.Obert)
        return;
    // Set before the checks, so that a missing or refused file is not looked up and hashed again
    // on every read.
    m.Obert = true;
    QString nom = FitxerAjudaAplicacio();
    if (nom.isEmpty())
        return;
    // The help file by its name with the extension ".chm", as the program writes it (upper case).
    const qsizetype punt = nom.lastIndexOf(u'.');
    // A dot starts an extension only after the last separator: in "C:\A.B\HELP" it belongs to the
    // folder and nothing is cut. Without any dot or separator the test is -1 > -1, and the name
    // also stays whole.
    if (punt > nom.lastIndexOf(u'\\') && punt > nom.lastIndexOf(u'/'))
        nom = nom.left(punt);
    nom = (nom + QStringLiteral(".chm")).toUpper();
    const QString local = LocalPath(nom);
    const QFileInfo info(local);
    if (!info.isFile())
        return;
    const auto refusa = [&](const QString& motiu) {
        m.Refusat = QStringLiteral("La ayuda no se puede mostrar: el fichero de ayuda %1 %2.").arg(local, motiu);
    };
    if (info.size() <= 0)
        return refusa(QStringLiteral("está vacío"));
    if (info.size() > MidaMaximaFitxerAjuda)
        return refusa(QStringLiteral("ocupa %1 bytes y el máximo es %2").arg(info.size()).arg(MidaMaximaFitxerAjuda));
    // The help library is handed only the file built with the program: one byte changed may make it
    // fail in ways it cannot report, so any other file is refused before it is opened.
    QFile f(local);
    if (!f.open(QIODevice::ReadOnly))
        return refusa(QStringLiteral("no se puede leer (%1)").arg(f.errorString()));
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!hash.addData(&f))
        return refusa(QStringLiteral("no se puede leer (%1)").arg(f.errorString()));
    const QByteArray digest = hash.result().toHex();
    const QByteArray esperat = DigestAjudaAcceptat();
    // When no digest is known at all, the file is refused rather than opened unchecked.
    if (esperat.isEmpty() || digest != esperat)
        return refusa(QStringLiteral("está dañado: no es el que se instaló con el programa"));
    m.Fitxer = local;
    m.Chm = chm_open(QFile::encodeName(local).constData());
    if (!m.Chm)
        refusa(QStringLiteral("no se puede abrir"));
}

QString MotiuAjudaRefusada()
{
    // Opens first, so the reason is known even when no entry has been read yet.
    ObreMagatzemAjuda();
    return magatzem().Refusat;
}

QByteArray DigestAjudaAcceptat()
{
    return digestAcceptat().isEmpty() ? DigestAjudaConstruida() : digestAcceptat();
}

void AcceptaDigestAjuda(const QByteArray& parSha256Hex)
{
    // Opening compares against toHex output, which is lower case, byte for byte. An empty array
    // brings the build's digest back.
    digestAcceptat() = parSha256Hex.toLower();
    TancaMagatzemAjuda();
}

void TancaMagatzemAjuda()
{
    tMagatzem& m = magatzem();
    if (m.Chm)
        chm_close(m.Chm);
    // tMagatzem has no destructor that closes the handle, so this reset of flags, reason and table
    // must come after chm_close.
    m = tMagatzem();
}

bool LlegeixEntradaAjuda(const QString& parEntrada, QByteArray& parDesti)
{
    parDesti.clear();
    ObreMagatzemAjuda();
    QString nom = parEntrada;
    // Only "IDH_" names are cut; "#STRINGS" begins with the sign and must stay whole.
    if (nom.startsWith(QLatin1String("IDH_"), Qt::CaseInsensitive)) {
        const qsizetype h = nom.indexOf(u'#');
        if (h >= 0)
            nom.truncate(h);
    }
    if (nom.isEmpty())
        return false;
    // The library looks objects up by a path from the root: "idh_00042.htm" becomes
    // "/idh_00042.htm".
    if (!nom.startsWith(u'/'))
        nom.prepend(u'/');
    return llegeixObjecte(nom.toLatin1(), parDesti);
}

void LlegeixTaulaIDH(const QByteArray& parStrings, QStringList& parAnclatges, QStringList& parPagines)
{
    parAnclatges.clear();
    parPagines.clear();
    const auto digits = [](const QString& t) {
        for (QChar c : t)
            if (!c.isDigit())
                return false;
        return !t.isEmpty();
    };
    qsizetype inici = 0;
    // A last string without a closing zero is read too; inici then becomes size + 1 and the loop
    // ends.
    while (inici <= parStrings.size()) {
        qsizetype fi = parStrings.indexOf('\0', inici);
        if (fi < 0)
            fi = parStrings.size();
        // Each byte is one character.
        const QString s = QString::fromLatin1(parStrings.constData() + inici, fi - inici);
        inici = fi + 1;
        // The shape idh_PPPPP.htm#idh_AAAAA.
        const qsizetype n = s.size();
        // The shape takes 4 + 5 + 4 + 1 + 4 + 5 = 23 characters, so a shorter string cannot hold
        // it. Longer ones pass, because page and anchor are counted from the end; with n = 23 the
        // page starts at index 4.
        if (n <= 22)
            continue;
        // Positions length - 18 to length - 14, counted from 1.
        const QString pagina = s.mid(n - 19, 5);
        const QString anclatge = s.right(5);
        if (!digits(pagina) || !digits(anclatge))
            continue;
        parAnclatges.append(anclatge);
        parPagines.append(pagina);
    }
}

void CarregaTaulaIDH()
{
    tMagatzem& m = magatzem();
    if (m.TaulaCarregada)
        return;
    // Set before the read: without a help file the table stays empty and is not tried again.
    m.TaulaCarregada = true;
    QByteArray strings;
    LlegeixEntradaAjuda(QStringLiteral("#STRINGS"), strings);
    LlegeixTaulaIDH(strings, m.Anclatges, m.Pagines);
}

void CarregaTaulaIDHDe(const QByteArray& parStrings)
{
    tMagatzem& m = magatzem();
    // Keeps CarregaTaulaIDH from replacing this table with the one of the help file.
    m.TaulaCarregada = true;
    LlegeixTaulaIDH(parStrings, m.Anclatges, m.Pagines);
}

QString CincDigits(int parContext)
{
    // 42 gives "00042" and 123456 gives "12345".
    return QString::number(parContext).rightJustified(5, u'0').left(5);
}

QString DonaPaginaIDH(int parContext)
{
    CarregaTaulaIDH();
    const tMagatzem& m = magatzem();
    const QString c = CincDigits(parContext);
    // The first match wins when an anchor is listed twice. With page 00100 listed for anchor
    // 00042, context 42 gives "idh_00100.htm#idh_00042"; when it is not listed, "idh_00042.htm".
    const qsizetype i = m.Anclatges.indexOf(c);
    if (i >= 0)
        return QStringLiteral("idh_") + m.Pagines.at(i) + QStringLiteral(".htm#idh_") + c;
    return QStringLiteral("idh_") + c + QStringLiteral(".htm");
}

int DarreraPosicio(const QString& parPart, const QString& parText)
{
    if (parPart.isEmpty())
        return 0;
    // lastIndexOf gives -1 when nothing is found, which becomes 0 here.
    return int(parText.lastIndexOf(parPart)) + 1;
}

bool tZ72LectorLinies::LlegeixLiniaAjuda(QString& parLinia)
{
    parLinia.clear();
    // The line feed after a carriage return belongs to the line before.
    while (fPosicio < fDades.size() && (fDades.at(fPosicio) == '\n' || fDades.at(fPosicio) == '\a'))
        ++fPosicio;
    if (fPosicio >= fDades.size())
        return false;
    qsizetype fi = fDades.indexOf('\r', fPosicio);
    if (fi < 0)
        fi = fDades.size();
    QByteArray tros = fDades.mid(fPosicio, fi - fPosicio);
    if (tros.contains('\n') || tros.contains('\a')) {
        tros.removeIf([](char c) { return c == '\n' || c == '\a'; });
    }
    parLinia = QString::fromLatin1(tros);
    // After a last line without a carriage return this is one past the size, which the >= test
    // above also takes as the end.
    fPosicio = fi + 1;
    return true;
}

int EnterInicial(const QString& parText)
{
    const QString t = parText.trimmed();
    qint64 n = 0;
    qsizetype i = 0;
    for (; i < t.size() && t.at(i).isDigit() && t.at(i).unicode() < 128; ++i) {
        n = n * 10 + (t.at(i).unicode() - '0');
        // Tested at each digit, so a number past the int range gives 0 instead of a wrapped value.
        if (n > 2147483647)
            return 0;
    }
    return int(n);
}
