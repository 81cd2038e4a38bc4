/*
 * Checks and completes the company's initial data and checks payment means codes. The text checks
 * work on the string alone, while the IAE descriptions are searched in reference lists whose
 * entries are split at one shared separator character. The functions that take a connection return
 * false at once when it is closed.
 */
#include "KD.Mestres.DadesInicials.h"

#include "KD.Defs.Funcions.h"
#include "KD.Mestres.Comu.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Data.h"
#include "Z72.Util.ReferenceData.h"

#include <QStringList>

namespace {

constexpr QChar kSeparador = QChar(1);

}  // namespace

bool ClauActivitatValida(const QString& parClau)
{
    // Only the first character is tested, so "12" passes like "1", and a leading blank passes
    // whatever follows it.
    if (parClau.isEmpty() || parClau.at(0) == u' ')
        return true;
    return parClau.at(0) >= u'1' && parClau.at(0) <= u'6';
}

QString DescripcioGrupIAE(const QString& parClau)
{
    const QString clau = parClau.trimmed();
    if (clau.isEmpty() || !ClauActivitatValida(clau))
        return {};
    const int numero = clau.left(1).toInt();
    for (const QString& grup : DonaGrupsIAE()) {
        if (grup.section(kSeparador, 0, 0).trimmed().toInt() == numero)
            return grup.section(kSeparador, 1, 1).trimmed();
    }
    return {};
}

QString DescripcioEpigrafIAE(const QString& parClau, const QString& parEpigraf)
{
    const QString epigraf = parEpigraf.trimmed();
    if (epigraf.isEmpty() || parClau.trimmed().isEmpty())
        return {};
    // Text that is not a number converts to 0 and so falls to group 1.
    const int grup = parClau.trimmed().toInt();
    QString descripcio;
    for (const QString& e : CarregaEpigrafsIAE(QString::number(grup > 0 ? grup : 1))) {
        // There is no break, so a later match replaces an earlier one. The description is
        // everything after the first separator, further separators included.
        if (e.section(kSeparador, 0, 0).trimmed().startsWith(epigraf))
            descripcio = e.section(kSeparador, 1).trimmed();
    }
    return descripcio;
}

bool ExerciciValid(const QString& parExercici)
{
    bool ok = false;
    const int any = parExercici.trimmed().toInt(&ok);
    return ok && any > 1899;
}

bool CompletaIdentitatFiscal(dal::Connection& parConnexio)
{
    if (!parConnexio.Connected())
        return false;
    // Each pair filled both ways: whichever of the two the user typed reaches the blank one.
    static const char* const parelles[][2] = {
        {"I_NIF", "I_NIF_IMP"}, {"I_DOMICIL", "I_DOM_IMP"}, {"I_NIF_IMP", "I_NIF"}, {"I_DOM_IMP", "I_DOMICIL"}};
    // Once one direction has filled a pair, its reverse finds nothing blank. With I_NIF blank and
    // I_NIF_IMP typed, the first statement copies and the third changes nothing; a pair blank on
    // both sides stays blank.
    for (const auto& [desti, origen] : parelles) {
        const QString d = QLatin1String(desti), o = QLatin1String(origen);
        if (!parConnexio.ExecSQL(QStringLiteral("UPDATE KDINI SET %1=%2 WHERE (COALESCE(TRIM(%1),'')='') AND "
                                                "(COALESCE(TRIM(%2),'')<>'')")
                                     .arg(d, o)))
            return false;
    }
    return true;
}

bool TeAlgunaFactura(dal::Connection& parConnexio)
{
    if (!parConnexio.Connected())
        return false;
    return !PrimerValor(parConnexio, QStringLiteral("SELECT F_SERIE FROM KDFAC")).isNull();
}

bool EsMitjaCobramentIntern(const QString& parCodi)
{
    const QString codi = parCodi.trimmed().toUpper();
    return codi == QLatin1String("RR") || codi == QLatin1String("PE");
}

bool CaracterValidCodiMitja(QChar parCaracter)
{
    const ushort c = parCaracter.unicode();
    // The gaps between the ranges do the excluding: "-" lies between "," and ".", and the digits
    // lie between "/" and ":".
    return (c >= 0x20 && c <= u',') || c == u'.' || c == u'/' || (c >= u':' && c <= 255);
}

