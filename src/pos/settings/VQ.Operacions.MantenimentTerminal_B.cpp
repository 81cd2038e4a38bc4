/*
 * Does the database, file and device work behind the terminal settings: user print formats,
 * printer trays, device escape sequences, touch layouts and checks on company options. The
 * functions keep no state between calls apart from a fixed list of escape columns, whose order
 * links the workbook, the CFGDSP table and the test output. Devices and formats are identified by
 * prefixed texts, so a value read by one function can be passed to the one that loads or deletes
 * it. Changes to the data go through ExecutaLligat with bound values. The option checks answer 0
 * when there is no objection and otherwise mostly a message number.
 */
#include "VQ.Operacions.MantenimentTerminal_B.h"

#include "KD.Defs.FormatsImpressio.h"
#include "Z72.Core.Data.h"
#include "Z72.TPV.Cobrament.h"
#include "Z72.TPV.Dispositius.h"
#include "Z72.TPV.TarjaCredit.h"
#include "Z72.TPV.TarjaUrbana.h"
#include "Z72.Util.Exception.h"
#include "Z72.Util.Spreadsheet.h"

#include <QFile>

#include <algorithm>

// The PPD reader of libcups is marked deprecated but is the one CUPS 2 offers for local files.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
#include <cups/cups.h>
#include <cups/ppd.h>

namespace {

QString L(const char* text) { return QString::fromLatin1(text); }

// Built once, on first use, in the order of tZ72TPVTipusEscape. That order is relied on wherever a
// sequence is addressed by position, so it must not be sorted or filtered.
const QStringList& ColumnesEscapes()
{
    static const QStringList columnes = [] {
        QStringList c;
        for (int k = 0; k < NumTipusEscape; ++k)
            c << NomColumnaEscape(tZ72TPVTipusEscape(k));
        return c;
    }();
    return columnes;
}

// Runs one statement with bound values and commits it; false (rolled back) on any error.
bool ExecutaLligat(dal::Connection& connexio, const QString& sql, const QList<QPair<QString, QVariant>>& valors)
{
    dal::Query q(connexio, sql);
    // The values are bound by name and never joined into the SQL text. A value that cannot be
    // bound ends the call before anything has been executed, so there is nothing to roll back.
    for (const auto& [nom, valor] : valors)
        if (!q.SetParam(nom, valor))
            return false;
    if (!q.Exec()) {
        connexio.Rollback();
        return false;
    }
    return true;
}

// The device's description as the combos show it: from its second character, 40 at most.
QString TextDispositiu(const QString& valor) { return valor.mid(1, 40); }

}  // namespace

// --- User print formats ---

tVQResultatNouFormat CreaFormatUsuari(dal::Connection& parConnexio, const QString& parModul, const QString& parOrigen,
                                      bool parEsMaster, const QString& parNom, const QString& parUsuari,
                                      const QString& parArxiuMasters, QString& parResposta)
{
    // The origin is four letters followed by the format's name. With module KD and origin
    // ABCDEstret the group is KD_FMT_ABCD and the name Estret. The new format goes into the same
    // group under the new name, and parResposta is set only on success.
    const QString nom = parNom.trimmed();
    if (nom.isEmpty())
        return nfNomBuit;
    // Refuses the word anywhere in the name and in either case, so "Mi master 2" is rejected too.
    if (nom.toUpper().contains(L("MASTER")))
        return nfNomMaster;
    const QString lletres = parOrigen.left(4);
    const QString grup = parModul + L("_FMT_") + lletres;
    QByteArray document;
    if (parEsMaster) {
        // A master is looked up in the masters file by module plus the complete origin, not by
        // group and name like the user formats.
        if (!LlegeixFormatArxiu(parArxiuMasters, parModul + parOrigen, document))
            return nfOrigenNoTrobat;
    } else {
        dal::Query q(parConnexio, L("SELECT D_DOCUMENTO FROM DOCUMENTOS WHERE (D_GRUPO=:GRUPO) AND (D_NOMBRE=:NOMBRE)"));
        q.SetParam(L("GRUPO"), grup);
        q.SetParam(L("NOMBRE"), parOrigen.mid(4));
        if (!q.Open() || q.Eof())
            return nfOrigenNoTrobat;
        const QVariant v = q.Value(0);
        // The column may arrive as bytes or as text; both become UTF-8 bytes here and are turned
        // back into text for the insert.
        document = v.typeId() == QMetaType::QByteArray ? v.toByteArray() : v.toString().toUtf8();
        q.Close();
    }
    {
        // The name has to be free just within its group; another group may already use it. The
        // inner block ends the query's life before the insert.
        dal::Query q(parConnexio, L("SELECT D_NOMBRE FROM DOCUMENTOS WHERE (D_GRUPO=:GRUPO) AND (D_NOMBRE=:NOMBRE)"));
        q.SetParam(L("GRUPO"), grup);
        q.SetParam(L("NOMBRE"), nom);
        // A query that fails is reported as an error and not taken for a free name.
        if (!q.Open())
            return nfError;
        const bool existeix = !q.Eof();
        q.Close();
        if (existeix)
            return nfNomRepetit;
    }
    if (!ExecutaLligat(parConnexio,
                       L("INSERT INTO DOCUMENTOS (D_GRUPO, D_NOMBRE, D_USUARIO, D_DOCUMENTO) "
                         "VALUES (:GRUPO, :NOMBRE, :USUARIO, :DOCUMENTO)"),
                       {{L("GRUPO"), grup}, {L("NOMBRE"), nom}, {L("USUARIO"), parUsuari},
                        {L("DOCUMENTO"), QString::fromUtf8(document)}}))
        return nfError;
    // Has the same form as parOrigen, four letters and the name, so the new format can serve as an
    // origin later.
    parResposta = lletres + nom;
    return nfCreat;
}

bool EsborraFormatUsuari(dal::Connection& parConnexio, const QString& parModul, const QString& parValor)
{
    // The value is F, the four letters and the name. Six characters is the least that leaves a
    // name: FABCDEstret gives the group letters ABCD and the name Estret, while FABCD is refused.
    if (!parValor.startsWith(QLatin1Char('F')) || parValor.size() < 6)
        return false;
    return ExecutaLligat(parConnexio, L("DELETE FROM DOCUMENTOS WHERE (D_GRUPO=:GRUPO) AND (D_NOMBRE=:NOMBRE)"),
                         {{L("GRUPO"), parModul + L("_FMT_") + parValor.mid(1, 4)}, {L("NOMBRE"), parValor.mid(5)}});
}

// --- Paper trays ---

QStringList SafatesFitxerPPD(const QString& parRutaPPD)
{
    // The result stays empty when the file cannot be opened or when it has no InputSlot option.
    QStringList safates;
    ppd_file_t* ppd = ppdOpenFile(QFile::encodeName(parRutaPPD).constData());
    if (ppd == nullptr)
        return safates;
    if (ppd_option_t* opcio = ppdFindOption(ppd, "InputSlot"))
        for (int i = 0; i < opcio->num_choices; ++i) {
            const ppd_choice_t& c = opcio->choices[i];
            QString text = QString::fromUtf8(c.text).trimmed();
            // Falls back to the choice's keyword when it has no readable text. Every choice adds
            // an entry, so positions in the list match the order in the PPD.
            if (text.isEmpty())
                text = QString::fromUtf8(c.choice).trimmed();
            safates << text;
        }
    // Closing frees the option data. The texts were copied into QStrings above, so the list
    // remains valid.
    ppdClose(ppd);
    return safates;
}

QStringList SafatesImpressoraCups(const QString& parImpressora)
{
    const QString nom = parImpressora.trimmed();
    if (nom.isEmpty())
        return {};
    // Null means that CUPS has no PPD for the queue, and the caller gets an empty list.
    const char* fitxer = cupsGetPPD(nom.toUtf8().constData());
    if (fitxer == nullptr)
        return {};
    // The path is copied at once, because the returned pointer refers to a buffer that CUPS owns
    // and reuses.
    const QString ruta = QFile::decodeName(fitxer);
    // The trays have to be read before the temporary file is removed below.
    const QStringList safates = SafatesFitxerPPD(ruta);
    // cupsGetPPD copies the queue's PPD into a temporary file of ours.
    QFile::remove(ruta);
    return safates;
}

QString ImpressoraDeFila(int parNumImpressora, const QString& parImpressora1, const QString& parImpressora2,
                         const QString& parImpressora3)
{
    switch (parNumImpressora) {
    case 2: return parImpressora2;
    case 3: return parImpressora3;
    // A number other than 2 or 3, including 0, means the first printer.
    default: return parImpressora1;
    }
}

// --- Devices ---

QList<QStringList> LlegeixModelsDispositius(const QString& parFitxer)
{
    // Each returned row holds the device letter, the description and then the sequences in the
    // order of ColumnesEscapes. Reading may throw, and the callers in this unit catch it.
    const Spreadsheet full(parFitxer);
    // The sheet may name its columns in its first row (as the device layer reads it); without
    // names the columns are letter, name and the fourteen sequences in order.
    QList<int> columnes;
    int primera = 0;
    // The D_CODIGO heading may be in any column of the first row; finding it is what marks that
    // row as names.
    for (int c = 0; c <= full.LastColumn(); ++c)
        if (full.Cell(0, c).trimmed().toUpper() == L("D_CODIGO")) {
            // Finds a column by its heading, ignoring case and outer blanks; -1 means the sheet
            // lacks it.
            auto columna = [&](const QString& nom) {
                for (int k = 0; k <= full.LastColumn(); ++k)
                    if (full.Cell(0, k).trimmed().toUpper() == nom)
                        return k;
                return -1;
            };
            // The order of these additions fixes the row layout that callers index: 0 is the
            // letter, 1 the description and 2 onwards the sequences.
            columnes << columna(L("D_CODIGO")) << columna(L("D_DESCRIP"));
            for (const QString& nom : ColumnesEscapes())
                columnes << columna(nom);
            // The heading row is not a device, so the data begins one row lower; without headings
            // it begins at row 0.
            primera = 1;
            break;
        }
    if (columnes.isEmpty())
        for (int c = 0; c < 2 + NumTipusEscape; ++c)
            columnes << c;
    QList<QStringList> files;
    for (int r = primera; r <= full.LastRow(); ++r) {
        QStringList fila;
        // A missing column gives an empty text instead of shortening the row, so the later
        // positions stay right.
        for (int c : columnes)
            fila << (c < 0 ? QString() : full.Cell(r, c));
        fila[0] = fila[0].trimmed();
        fila[1] = fila[1].trimmed();
        // Rows without a device letter, such as blank lines, are dropped.
        if (!fila[0].isEmpty())
            files << fila;
    }
    return files;
}

// Appends the devices stored in the database first and the built-in models after them. Textos and
// Valors grow in pairs, because a position in one identifies the entry in the other. A false
// result means the workbook could not be read; the stored devices added by then stay in the lists.
bool AfegeixDispositius(tVQEntradesCombo& parEntrades, QChar parLletra, dal::Connection& parConnexio,
                        const QString& parFitxerModels)
{
    {
        dal::Query q(parConnexio, L("SELECT D_DESCRIP FROM CFGDSP\r\n"
                                    "WHERE (D_CODIGO=:pCODIGO) ORDER BY D_CODIGO, D_DESCRIP"));
        q.SetParam(L("pCODIGO"), QString(parLletra));
        // If the query cannot be opened, no stored devices are added and the built-in ones still
        // follow.
        if (q.Open())
            for (; !q.Eof(); q.Next()) {
                const QString valor = q.Value(0).toString().trimmed();
                parEntrades.Textos << TextDispositiu(valor);
                parEntrades.Valors << valor;
            }
    }
    QList<QStringList> models;
    try {
        models = LlegeixModelsDispositius(parFitxerModels);
    } catch (const std::exception&) {
        return false;
    }
    // Sorted by description; the stable sort keeps equal descriptions in workbook order. The
    // comparison goes by character code, so capitals come before small letters.
    std::stable_sort(models.begin(), models.end(), [](const QStringList& a, const QStringList& b) { return a[1] < b[1]; });
    for (const QStringList& m : models)
        if (m[0] == QString(parLletra)) {
            // The text shown loses the first character, but the value keeps it, because loading
            // and deleting need it to tell stored devices from built-in ones.
            parEntrades.Textos << TextDispositiu(m[1]);
            parEntrades.Valors << m[1];
        }
    return true;
}

tVQEntradesCombo PasarelesTarja(bool parFidelitzacio)
{
    tVQEntradesCombo e;
    // A name text "CODE$Name" gives both; a plain name keeps the code the driver answers to.
    auto afegeix = [&e](int textId, const QString& codi) {
        // For instance "ABC$Card" gives the value ABC and the text Card, while "Card" alone keeps
        // the code passed in.
        const QString text = TexteDispositiu(textId);
        const qsizetype dolar = text.indexOf(QLatin1Char('$'));
        e.Valors << (dolar >= 0 ? text.left(dolar) : codi);
        e.Textos << (dolar >= 0 ? text.mid(dolar + 1) : text);
    };
    if (parFidelitzacio) {
        // The codes count from 1 with two digits, so class 0 gets MTU01 and class 5 gets MTU06.
        // Numbers without a gateway class are skipped and do not shift the others.
        for (int n = 0; n <= 5; ++n)
            if (auto p = tZ72TarjaFidelitzacio::EnumeraClassePasarela(n))
                afegeix(p->LangNomTarjeta(), QStringLiteral("MTU%1").arg(n + 1, 2, 10, QLatin1Char('0')));
    } else {
        // The position in this array is the class number used in the loop, so the order must match
        // EnumeraClassePasarela.
        static const char* const codis[] = {"MSERMEPA", "MPAYTEF"};
        for (int n = 0; n <= 1; ++n)
            if (auto p = tZ72TarjaCredit::EnumeraClassePasarela(n))
                afegeix(p->LangNomTarjeta(), L(codis[n]));
    }
    return e;
}

// Answers 0 when the name can be used, 56502 when it is blank and 56503 when it is taken. The
// stored devices are checked first and the built-in ones after them.
int ComprovaNouDispositiu(QChar parLletra, const QString& parDescripcio, const QString& parNomOriginal,
                          dal::Connection& parConnexio, const QString& parFitxerModels)
{
    const QString descripcio = parDescripcio.trimmed();
    if (descripcio.isEmpty())
        return 56502;
    // A new device has to differ from the one it starts from, so an unchanged name counts as
    // taken.
    if (descripcio == parNomOriginal.trimmed())
        return 56503;
    {
        dal::Query q(parConnexio, L("SELECT D_DESCRIP FROM CFGDSP WHERE D_CODIGO=:pCODIGO AND D_DESCRIP=:pDESCRIP"));
        q.SetParam(L("pCODIGO"), QString(parLletra));
        // Stored devices carry a leading D, which the user does not type, so it is added for the
        // comparison.
        q.SetParam(L("pDESCRIP"), L("D") + descripcio);
        // A query that fails also counts as taken, so the name is not accepted without having been
        // checked.
        if (!q.Open() || !q.Eof())
            return 56503;
    }
    try {
        for (const QStringList& m : LlegeixModelsDispositius(parFitxerModels))
            // A built-in name carries its "M"; the lists show it without.
            if (m[0] == QString(parLletra) && (m[1] == descripcio || m[1].mid(1) == descripcio))
                return 56503;
    } catch (const std::exception&) {
        // No workbook: no built-in device can be taken.
    }
    return 0;
}

bool LlegeixEscapesDispositiu(QChar parLletra, const QString& parValor, bool parEsMaster, dal::Connection& parConnexio,
                              const QString& parFitxerModels, QStringList& parEscapes)
{
    // The list gets its full length before anything is read, so callers can index every sequence
    // even when the answer is false.
    parEscapes = QStringList(ColumnesEscapes().size(), QString());
    if (parEsMaster) {
        try {
            for (const QStringList& m : LlegeixModelsDispositius(parFitxerModels))
                if (m[0] == QString(parLletra) && m[1] == parValor.trimmed()) {
                    // Drops the letter and the description; what remains is in the order of
                    // ColumnesEscapes.
                    parEscapes = m.mid(2);
                    return true;
                }
        } catch (const std::exception&) {
        }
        return false;
    }
    // The column names come from the fixed list and the user's values are bound. The SELECT order
    // is the list order, which lets the loop below read by position.
    dal::Query q(parConnexio, L("SELECT ") + ColumnesEscapes().join(QLatin1Char(','))
                                  + L(" FROM CFGDSP WHERE (D_CODIGO=:pCODIGO) AND (D_DESCRIP=:pDESCRIP)"));
    q.SetParam(L("pCODIGO"), QString(parLletra));
    q.SetParam(L("pDESCRIP"), parValor.trimmed());
    if (!q.Open() || q.Eof())
        return false;
    for (int k = 0; k < parEscapes.size(); ++k)
        parEscapes[k] = q.Value(k).toString().trimmed();
    return true;
}

bool GravaEscapesDispositiu(QChar parLletra, const QString& parDescripcio, const QStringList& parEscapes, bool parNou,
                            dal::Connection& parConnexio)
{
    // The caller gives the name without its D; it is added here so that the row can be found and
    // deleted as a stored device.
    QList<QPair<QString, QVariant>> valors{{L("pCODIGO"), QString(parLletra)},
                                           {L("pDESCRIP"), (L("D") + parDescripcio).trimmed()}};
    QStringList parametres;
    for (int k = 0; k < ColumnesEscapes().size(); ++k) {
        // The parameter name drops the first two characters of the column: D_XYZ becomes pXYZ.
        const QString p = L("p") + ColumnesEscapes()[k].mid(2);
        parametres << p;
        // If the caller's list is short, value(k) gives an empty text, so each column still
        // receives a value.
        valors.append({p, parEscapes.value(k).trimmed()});
    }
    QString sql;
    if (parNou) {
        // The first colon is written here and the others come from the separator: pA and pB become
        // :pA,:pB.
        sql = L("INSERT INTO CFGDSP (D_CODIGO, D_DESCRIP, ") + ColumnesEscapes().join(QLatin1Char(','))
              + L(") VALUES (:pCODIGO,:pDESCRIP, :") + parametres.join(L(",:")) + L(")");
    } else {
        QStringList assigna;
        for (int k = 0; k < parametres.size(); ++k)
            assigna << ColumnesEscapes()[k] + L("=:") + parametres[k];
        // The device is found by letter and name, so this branch changes the sequences and not the
        // name. True means that the statement ran, not that a row matched.
        sql = L("UPDATE CFGDSP SET ") + assigna.join(QLatin1Char(',')) + L(" WHERE D_CODIGO=:pCODIGO AND D_DESCRIP=:pDESCRIP");
    }
    return ExecutaLligat(parConnexio, sql, valors);
}

bool EsborraDispositiu(QChar parLletra, const QString& parValor, dal::Connection& parConnexio)
{
    // Limits deletion to stored devices; built-in models come from the workbook and have no D.
    if (!parValor.startsWith(QLatin1Char('D')))
        return false;
    return ExecutaLligat(parConnexio, L("DELETE FROM CFGDSP WHERE (D_CODIGO=:pCODIGO) AND (D_DESCRIP=:pDESCRIP)"),
                         {{L("pCODIGO"), QString(parLletra)}, {L("pDESCRIP"), parValor}});
}

namespace {

// A language text of the test, or its Spanish default while the language has none.
QByteArray TextProva(int id, const char* defecte)
{
    const QString t = TexteDispositiu(id);
    // A missing text can come back as its own number, for instance "6779", and is then replaced by
    // the default. The result is Latin-1, so characters outside that set are lost.
    return (t.isEmpty() || t == QString::number(id) ? QString::fromUtf8(defecte) : t).toLatin1();
}

}  // namespace

// Builds the test from sequences looked up by position in parEscapes, which has to be in the order
// of ColumnesEscapes. The result is empty for letters without a test, and ProvaDispositiu then
// sends nothing.
QByteArray BytesProvaDispositiu(QChar parLletra, const QStringList& parEscapes)
{
    auto e = [&parEscapes](tZ72TPVTipusEscape k) { return ConverteixDefinicioEscape(parEscapes.value(k)); };
    QByteArray b;
    switch (parLletra.toLatin1()) {
    case 'I':
        // Each style is switched on, shown with a sample word and switched off again before the
        // next, so one style does not spill into another. The cut and the buzzer follow the
        // printed text.
        b = e(D_ACCESO) + e(D_INICIO) + e(D_EXPA_ON) + TextProva(6779, "Expandido") + e(D_EXPA_OFF) + "\r\n"
            + e(D_SUBR_ON) + TextProva(6780, "Subrayado") + e(D_SUBR_OFF) + "\r\n" + e(D_COLR_ON)
            + TextProva(6781, "Color") + e(D_COLR_OFF) + "\r\n" + e(D_CORTE) + e(D_ZUMBADOR) + e(D_FINAL);
        break;
    case 'V':
        // Each line is padded or cut to exactly 20 characters. "Prueba linea 1" has 14 and gets 6
        // blanks, so on a 20-column display the second text starts on the second row.
        b = e(D_ACCESO) + e(D_INICIO) + e(D_EXPA_ON) + TextProva(6782, "Prueba linea 1").leftJustified(20, ' ', true)
            + e(D_EXPA_OFF) + TextProva(6783, "Prueba linea 2").leftJustified(20, ' ', true) + "\r\n" + e(D_FINAL);
        break;
    case 'C':
        // This device shows no text: the sequences alone are the test.
        b = e(D_ACCESO) + e(D_INICIO) + e(D_EXPA_ON) + e(D_FINAL);
        break;
    default:
        break;
    }
    return b;
}

bool ProvaDispositiu(QChar parLletra, const QStringList& parEscapes, const QString& parPort,
                     const QString& parConfiguracio, const std::function<void()>& parAbansDeTancar)
{
    const QByteArray bytes = BytesProvaDispositiu(parLletra, parEscapes);
    const QString port = parPort.trimmed();
    if (bytes.isEmpty() || port.isEmpty())
        return false;
    // A port that has a device path is opened with the given configuration. Other names are taken
    // as a printer to write to directly, and the configuration is not used.
    const bool portSistema = !RutaPortDispositiu(port).isEmpty();
    std::unique_ptr<tZ72Port> p = portSistema ? ObrePortDispositiu(port, parConfiguracio, false) : ObreImpressoraCrua(port);
    const bool escrit = p && p->Escriu(bytes, 5000);
    // Runs only after a successful write and while the port is still open, since p is released
    // when the function returns.
    if (escrit && parAbansDeTancar)
        parAbansDeTancar();
    return escrit;
}

tVQEstatFilaDispositiu EstatFilaDispositiu(bool parTriat, bool parPasarela, bool parBasculaXarxa, bool parTePort,
                                           int parIndexPort)
{
    tVQEstatFilaDispositiu e;
    // The port can be chosen only for a selected device that uses one and is neither a gateway nor
    // a network scale.
    e.PortActiu = parTePort && parTriat && !parPasarela && !parBasculaXarxa;
    // Positions 4 to 12 of the port list are the serial ports, which need communication settings.
    // A chosen device with a port at position 2 gets the port field but no configuration; at
    // position 4 it gets both.
    const bool portCOM = parIndexPort >= 4 && parIndexPort <= 12;
    e.ConfiguracioActiva = parPasarela || parBasculaXarxa || (parTriat && (!parTePort || portCOM));
    return e;
}

// --- Touch layouts ---

QString ColumnaDisposicioTPV(const QString& parTipus)
{
    // Types other than V and H fall through to U_TPTTAC, so the answer is one of three fixed names
    // and can be joined into SQL text.
    if (parTipus == QLatin1String("V"))
        return L("U_TPTDMV");
    if (parTipus == QLatin1String("H"))
        return L("U_TPTDMH");
    return L("U_TPTTAC");
}

bool RestauraTPV(dal::Connection& parConnexio, const QString& parTipus, const QString& parUsuari)
{
    // The column comes from the fixed list above, never from the caller's text.
    const QString columna = ColumnaDisposicioTPV(parTipus);
    // Writes an empty text into the chosen column of one user; the layouts in the other two
    // columns are left alone.
    return ExecutaLligat(parConnexio, L("UPDATE USUARIOS SET ") + columna + L("=:pblanc WHERE U_CODIGO=:pusuari"),
                         {{L("pblanc"), QString()}, {L("pusuari"), parUsuari}});
}

bool CopiaTPV(dal::Connection& parConnexio, const QString& parTipus, const QString& parOrigen, const QString& parDesti)
{
    const QString columna = ColumnaDisposicioTPV(parTipus);
    // One statement reads and writes, so the layout does not pass through the program. If the
    // origin user does not exist, the inner SELECT yields NULL and the destination column receives
    // that.
    return ExecutaLligat(parConnexio,
                         L("UPDATE USUARIOS SET ") + columna + L("=(SELECT ") + columna
                             + L(" FROM USUARIOS WHERE U_CODIGO=:pUORIGEN) WHERE U_CODIGO=:pUDESTI"),
                         {{L("pUORIGEN"), parOrigen}, {L("pUDESTI"), parDesti}});
}

// --- Company point-of-sale options ---

namespace {

qint64 Compte(dal::Connection& connexio, const QString& sql)
{
    // Answers 0 both for a count of zero and for a query that cannot be opened, so callers cannot
    // tell the two apart.
    dal::Query q(connexio, sql);
    if (!q.Open() || q.Eof())
        return 0;
    return q.Value(0).toLongLong();
}

}  // namespace

int ComprovaCanviFacturacio(dal::Connection& parEmpresa, const QString& parEmmagatzemat, const QString& parNou)
{
    // Keeping the stored value is accepted without looking at the data.
    if (parNou == parEmmagatzemat)
        return 0;
    // Documents of type T in KDTPV block a change in either direction, and this check comes first,
    // so its message wins when both apply.
    if (Compte(parEmpresa, L("SELECT COUNT(V_NUM_CAP) FROM KDTPV WHERE V_TIP_DOC='T'")) > 0)
        return 51229;
    // Matters only when leaving G: tickets not yet marked S in T_ACUMULAD prevent the change.
    if (parEmmagatzemat == QLatin1String("G") && Compte(parEmpresa, L("SELECT COUNT(*) FROM KDTIK WHERE T_ACUMULAD<>'S'")) > 0)
        return 51239;
    return 0;
}

int ValidaSerieFacturacio(const QString& parSerie, bool parGlobal)
{
    const QString serie = parSerie.trimmed();
    // A blank series answers -1 for global invoicing, where the caller can tell it from a message
    // number, and 0 otherwise.
    if (serie.isEmpty())
        return parGlobal ? -1 : 0;
    // The first character alone decides. Digits count as themselves, N counts as 0 and other
    // letters by position: A is 1, U is 21 and passes, V is 22 and gives 51228. Small letters are
    // not converted, so "a" gives 33 and is refused.
    const QChar c = serie.at(0);
    int valor;
    if (c.isDigit())
        valor = c.digitValue();
    else if (c == QLatin1Char('N'))
        valor = 0;
    else
        valor = c.unicode() - 64;
    return valor > 21 ? 51228 : 0;
}

int ComprovaSerieFacturesSimplificades(dal::Connection& parEmpresa, const QString& parSerie)
{
    // Reduced to one capital letter or digit before the comparison, so "b2" is looked up as B.
    const QString serie = parSerie.trimmed().left(1).toUpper();
    if (serie.isEmpty())
        return 0;
    // Looks for the series in three tables and stops at the first one that uses it. A query that
    // fails is passed over as if it had found nothing.
    for (const char* sql : {"SELECT COUNT(*) FROM KDCLI WHERE C_SER_FAC=:pSERIE",
                            "SELECT COUNT(*) FROM KDPCL WHERE C_SER_FAC=:pSERIE",
                            "SELECT COUNT(*) FROM KDVEN WHERE V_SER_FAC=:pSERIE"}) {
        dal::Query q(parEmpresa, L(sql));
        q.SetParam(L("pSERIE"), serie);
        if (q.Open() && !q.Eof() && q.Value(0).toLongLong() > 0)
            return 51242;
    }
    return 0;
}

// Accepts the levels 0 to 3, both included.
bool PreuVendaValid(int parNivell) { return parNivell >= 0 && parNivell <= 3; }

bool HiHaTickets(dal::Connection& parEmpresa) { return Compte(parEmpresa, L("SELECT COUNT(*) FROM KDTIK")) > 0; }

QString DosDigitsEmpresaHotel(const QString& parNumero)
{
    // "7" becomes "07" and "012" becomes "12". Other texts come back trimmed but otherwise
    // unchanged, so "123" keeps its three digits and an empty text stays empty.
    const QString n = parNumero.trimmed();
    if (n.size() == 1)
        return L("0") + n;
    if (n.size() == 3 && n.startsWith(QLatin1Char('0')))
        return n.mid(1);
    return n;
}

#pragma GCC diagnostic pop
