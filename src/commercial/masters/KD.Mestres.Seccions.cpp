/*
 * Keeps the rules of the sections in KDSEC: numbers and departments, the special discounts in
 * KDAPE, the check before a deletion and the trial run of formulas. Discounts are loaded into rows
 * of text for a grid, checked row by row there, and written back by deleting the section's rows
 * and inserting the filled ones. A formula's column name decides both its kind of test and the
 * tables of its test query; the formula is then evaluated over one row of that query. Most
 * database failures surface as exceptions, but the copy of discounts and the formula trial report
 * them as false.
 */
#include "KD.Mestres.Seccions.h"

#include "KD.Defs.Funcions.FormulesCalcul.h"
#include "KD.Mestres.Comu.h"
#include "Llistats.Motor.Avaluador.h"
#include "Z72.Core.Data.h"
#include "Z72.Util.Exception.h"

namespace {

// Text ids that say which table still uses a section.
constexpr int kTextUsadaArticle = 32534;
constexpr int kTextUsadaSeccioAddicional = 32537;
constexpr int kTextUsadaLinia = 32536;
constexpr int kTextUsadaPreuEspecial = 32545;
constexpr int kTextUsadaMenu = 32535;

// Blank text and text that is not a whole number both give a null value, which ends up as NULL in
// the number columns of KDAPE.
QVariant EnterONull(const QString& parText)
{
    bool ok = false;
    const qint64 n = parText.trimmed().toLongLong(&ok);
    return ok ? QVariant(n) : QVariant();
}

// A decimal comma is read as a point, so "0,00" counts as zero. Text that is not a number, such as
// "abc", counts as filled in.
bool EsZeroOBlanc(const QString& parText)
{
    const QString t = parText.trimmed();
    if (t.isEmpty())
        return true;
    bool ok = false;
    const double v = QString(t).replace(u',', u'.').toDouble(&ok);
    return ok && v == 0;
}

void Exigeix(bool parOk, const dal::DbError& parError)
{
    if (!parOk)
        throw Exception(parError.message);
}

}  // namespace

int ProximNumero(dal::Connection& parConnexio, const QString& parTaula, const QString& parCamp)
{
    // Table and column come from the program, never from the user.
    const QVariant maxim = PrimerValor(parConnexio, QStringLiteral("SELECT MAX(") + parCamp + QStringLiteral(") FROM ") + parTaula);
    // MAX over an empty table still returns one row, holding NULL, so it is the null test that
    // gives 1. No upper limit is applied here: 999 gives 1000.
    return maxim.isNull() ? 1 : int(maxim.toLongLong()) + 1;
}

void DonaDepartament(dal::Connection& parConnexio, int parNumero, const QString& parNomPropi, QString& parNumDep,
                     QString& parNomDep)
{
    // Whole division drops the last two digits: section 345 belongs to department 3, whose name is
    // that of section 300. Sections 1 to 99 give department 0 and look for section 0.
    parNumDep = QString::number(parNumero / 100);
    if (parNumero % 100 == 0) {
        parNomDep = parNomPropi;
        return;
    }
    const QVariant nom = PrimerValor(parConnexio, QStringLiteral("SELECT S_NOMBRE FROM KDSEC WHERE S_NUMERO=:n"),
                                     {{QStringLiteral("n"), (parNumero / 100) * 100}});
    parNomDep = nom.isNull() ? QString() : nom.toString().trimmed();
}

// A row with only a kind chosen is not empty, so validation still asks for its number. A "0" in
// the number or the discount does not make a row count as filled.
bool tKDPreuEspecialSeccio::EsBuida() const
{
    return Tipus.trimmed().isEmpty() && EsZeroOBlanc(Numero) && Nom.trimmed().isEmpty() && EsZeroOBlanc(Descompte);
}

QList<tKDPreuEspecialSeccio> CarregaPreusEspecials(dal::Connection& parConnexio, int parSeccio)
{
    QList<tKDPreuEspecialSeccio> files;
    // The LEFT JOINs keep group discounts, and also rows whose customer or supplier has no record;
    // an inner join would drop them from the list.
    dal::Query q(parConnexio,
                 QStringLiteral("SELECT Q_NUM_CLI, Q_NUM_PRO, Q_GRUPO, Q_DTO, C_EMPRESA, P_EMPRESA FROM KDAPE "
                                "LEFT JOIN KDCLI ON KDAPE.Q_NUM_CLI=KDCLI.C_NUMERO "
                                "LEFT JOIN KDPRO ON KDAPE.Q_NUM_PRO=KDPRO.P_NUMERO "
                                "WHERE Q_SECCION=:pSECCION ORDER BY Q_NUM_PRO, Q_GRUPO, Q_NUM_CLI"));
    q.SetParam(QStringLiteral("pSECCION"), parSeccio);
    Exigeix(q.Open(), q.LastError());
    for (; !q.Eof(); q.Next()) {
        tKDPreuEspecialSeccio f;
        const bool senseProveidor = q.IsNull(1);
        const bool senseGrup = q.IsNull(2);
        // The kind is worked out from which number columns are NULL. Without supplier and group
        // the row is a customer's, even if the customer is NULL too, and then its number stays
        // blank. With only a supplier it is "P", and whatever remains is shown as a group.
        if (senseProveidor && senseGrup) {
            f.Tipus = QStringLiteral("C");
            f.Numero = q.IsNull(0) ? QString() : QString::number(q.Value(0).toLongLong());
            f.Nom = q.Value(4).toString().trimmed();
        } else if (q.IsNull(0) && senseGrup) {
            f.Tipus = QStringLiteral("P");
            f.Numero = QString::number(q.Value(1).toLongLong());
            f.Nom = q.Value(5).toString().trimmed();
        } else {
            // A group has no name of its own.
            f.Tipus = QStringLiteral("G");
            f.Numero = q.IsNull(2) ? QString() : QString::number(q.Value(2).toLongLong());
        }
        f.Descompte = q.IsNull(3) ? QString() : QString::number(q.Value(3).toLongLong());
        files.append(f);
    }
    // The loop stops at Eof, so an error raised while moving to the next row is looked for here.
    // Without this check a partial list would pass for the full one, and saving it would delete
    // the discounts that were not read.
    if (q.LastError().isError())
        throw Exception(q.LastError().message);
    return files;
}

void GravaPreusEspecials(dal::Connection& parConnexio, int parSeccio, const QList<tKDPreuEspecialSeccio>& parFiles)
{
    // The old rows go first because the INSERTs below do not look for existing ones. An exception
    // after this point leaves the deletion pending in the caller's transaction, which must then be
    // rolled back to keep the old discounts.
    Exigeix(parConnexio.ExecSQL(QStringLiteral("DELETE FROM KDAPE WHERE Q_SECCION=:pSECCION"),
                                {{QStringLiteral("pSECCION"), parSeccio}}),
            parConnexio.LastError());
    dal::Query ins(parConnexio, QStringLiteral("INSERT INTO KDAPE (Q_SECCION, Q_NUM_CLI, Q_NUM_PRO, Q_GRUPO, Q_DTO) "
                                               "VALUES (:pSECCION, :pNUMCLI, :pNUMPRO, :pGRUPO, :pDTO)"));
    Exigeix(ins.Prepare(), ins.LastError());
    for (const tKDPreuEspecialSeccio& f : parFiles) {
        if (f.EsBuida())
            continue;
        const QString tipus = f.Tipus.trimmed().toUpper();
        const QVariant numero = EnterONull(f.Numero);
        // Every parameter is set again for each row, the nulls included, so that no number from
        // the previous row stays bound to the prepared statement.
        ins.SetParam(QStringLiteral("pSECCION"), parSeccio);
        // Only the column of the row's own kind receives the number. Supplier 12 is stored as
        // customer NULL, supplier 12, group NULL, which is the pattern CarregaPreusEspecials reads
        // back as "P".
        ins.SetParam(QStringLiteral("pNUMCLI"), tipus == QLatin1String("C") ? numero : QVariant());
        ins.SetParam(QStringLiteral("pNUMPRO"), tipus == QLatin1String("P") ? numero : QVariant());
        ins.SetParam(QStringLiteral("pGRUPO"), tipus == QLatin1String("G") ? numero : QVariant());
        const QVariant dto = EnterONull(f.Descompte);
        ins.SetParam(QStringLiteral("pDTO"), dto.isNull() ? QVariant(0) : dto);
        Exigeix(ins.Exec(), ins.LastError());
    }
}

bool ValidaFilaPreuEspecial(const QList<tKDPreuEspecialSeccio>& parFiles, int parFila, int& parTextError,
                            int& parColumna)
{
    parTextError = 0;
    // Columns are counted from 0 in the order of the struct's fields: kind 0, number 1, name 2,
    // discount 3.
    parColumna = 0;
    // An index outside the list counts as valid, like an empty row, so a caller may pass -1 when
    // no row is selected.
    if (parFila < 0 || parFila >= parFiles.size() || parFiles.at(parFila).EsBuida())
        return true;
    const tKDPreuEspecialSeccio& f = parFiles.at(parFila);
    if (f.Tipus.trimmed().isEmpty()) {
        parTextError = TextPreuEspecialSenseTipus;
        parColumna = 0;
    } else if (f.Numero.trimmed().isEmpty()) {
        parTextError = TextPreuEspecialSenseNumero;
        parColumna = 1;
    } else if (EsZeroOBlanc(f.Descompte)) {
        parTextError = TextPreuEspecialSenseDescompte;
        parColumna = 3;
    }
    // This search runs even after a failed check above and then replaces its message: a repeated
    // row without a discount is reported as repeated. Rows with a blank kind never count as
    // repeats.
    for (int i = 0; i < parFiles.size(); ++i) {
        if (i == parFila)
            continue;
        const tKDPreuEspecialSeccio& altra = parFiles.at(i);
        if (!altra.Tipus.trimmed().isEmpty() && altra.Tipus.trimmed().toUpper() == f.Tipus.trimmed().toUpper()
            && altra.Numero.trimmed() == f.Numero.trimmed()) {
            parTextError = TextPreuEspecialRepetit;
            parColumna = 0;
            break;
        }
    }
    return parTextError == 0;
}

bool DonaNomClientProveidor(dal::Connection& parConnexio, const QString& parNumero, const QString& parTipus,
                            QString& parNom)
{
    parNom.clear();
    bool ok = false;
    const qint64 numero = parNumero.trimmed().toLongLong(&ok);
    const QString tipus = parTipus.trimmed().isEmpty() ? QStringLiteral("C") : parTipus.trimmed().toUpper();
    // Groups are settled without a query, and parNom stays empty even when the answer is true.
    if (tipus == QLatin1String("G"))
        return ok && numero != 0;
    if (!ok)
        return false;
    // A kind other than "P" is looked up among the customers; "G" has already returned.
    const QString sql = tipus == QLatin1String("P")
                            ? QStringLiteral("SELECT P_EMPRESA FROM KDPRO WHERE P_NUMERO=:n")
                            : QStringLiteral("SELECT C_EMPRESA FROM KDCLI WHERE C_NUMERO=:n");
    dal::Query q(parConnexio, sql + QStringLiteral(" {LIMIT(1)}"));
    q.SetParam(QStringLiteral("n"), numero);
    Exigeix(q.Open(), q.LastError());
    if (q.Eof())
        return false;
    parNom = q.Value(0).toString().trimmed();
    q.Close();
    return true;
}

bool CopiaPreusEspecialsSeccio(dal::Connection& parConnexio, int parOrigen, int parDesti, QString* parError)
{
    // The columns this window writes, plus the others a row may hold; the generated key is left
    // to the table.
    static const QString camps =
        QStringLiteral("Q_CODIGO, Q_NUM_CLI, Q_NUM_PRO, Q_GRUPO, Q_REF_PROV, Q_PRECIO, Q_DTO");
    dal::Transaction t(parConnexio);
    // :VALOR stands in the select list, so each copied row takes parDesti as its section and keeps
    // its other listed columns. Rows that parDesti already has are left in place. Commit runs only
    // if the INSERT succeeded.
    const bool ok = parConnexio.ExecSQL(QStringLiteral("INSERT INTO KDAPE (Q_SECCION, ") + camps + QStringLiteral(") SELECT :VALOR, ")
                                            + camps + QStringLiteral(" FROM KDAPE WHERE (Q_SECCION=:Q_SECCION)"),
                                        {{QStringLiteral("VALOR"), parDesti}, {QStringLiteral("Q_SECCION"), parOrigen}}, &t)
                    && t.Commit();
    if (!ok) {
        // The message is taken before the rollback, which works on the same connection and might
        // replace its last error.
        if (parError)
            *parError = parConnexio.LastError().message;
        t.Rollback();
    }
    return ok;
}

int MotiuNoEsborratSeccio(dal::Connection& parConnexio, int parNumero)
{
    const QVariantMap n = {{QStringLiteral("n"), parNumero}};
    // The order decides the answer, because the first table with a match gives the message. A
    // section used by both an article's A_SECCION and a row of KDLIN is reported with the
    // article's text.
    const std::pair<const char*, int> consultes[] = {
        {"SELECT 1 FROM KDART WHERE A_SECCION=:n", kTextUsadaArticle},
        {"SELECT 1 FROM KDART WHERE (A_SECA1=:n) OR (A_SECA2=:n) OR (A_SECA3=:n) OR (A_SECA4=:n) OR (A_SECA5=:n)",
         kTextUsadaSeccioAddicional},
        {"SELECT 1 FROM KDLIN WHERE L_SECCION=:n", kTextUsadaLinia},
        {"SELECT 1 FROM KDAPE WHERE Q_SECCION=:n", kTextUsadaPreuEspecial},
        {"SELECT 1 FROM KDMEZ WHERE M_SECCION=:n", kTextUsadaMenu},
    };
    for (const auto& [sql, text] : consultes)
        if (HiHaFila(parConnexio, QString::fromLatin1(sql), n))
            return text;
    return TextSeccioSenseUs;
}

// --- Formulas ---------------------------------------------------------------------------------

tKDTipusProvaFormula TipusProvaFormula(const QString& parCamp)
{
    const QString c = parCamp.toUpper();
    // Names are compared whole, so a new formula column goes untested until it is added to one of
    // these lists, and it also needs its tables in DonaTaulesFormula.
    static const QStringList preus = {"S_FOR_PC", "S_FOR_PV1", "S_FOR_PV2", "S_FOR_PV3", "S_FORPUNIT", "S_FOCPUNIT"};
    static const QStringList config = {"S_FOC_C1", "S_FOC_C2", "S_FOC_C1_2", "S_FOR_C1", "S_FOR_C2", "S_FOR_C1_2"};
    if (preus.contains(c))
        return tKDTipusProvaFormula::Preu;
    if (config.contains(c))
        return tKDTipusProvaFormula::Config;
    if (c == QLatin1String("S_FORCAN") || c == QLatin1String("S_FOCCAN"))
        return tKDTipusProvaFormula::Quantitat;
    return tKDTipusProvaFormula::Cap;
}

QString DonaTaulesFormula(const QString& parCamp)
{
    const QString c = parCamp.toUpper();
    // The prefixes depend on the second underscore: "S_FOCCAN" does not begin with "S_FOC_C", nor
    // "S_FORCAN" with "S_FOR_C", so both quantity columns get past these tests to their own
    // branch.
    if (c == QLatin1String("S_FOR_PC") || c.startsWith(QLatin1String("S_FOR_PV")) || c.startsWith(QLatin1String("S_FOC_C")))
        return QStringLiteral("KDINI,KDART,KDPRO,KDSEC");
    if (c.startsWith(QLatin1String("S_FOR_C")))
        return QStringLiteral("KDINI,KDART,KDCLI,KDVEN,KDSEC");
    if (c == QLatin1String("S_FORCAN") || c == QLatin1String("S_FOCCAN"))
        return QStringLiteral("KDINI,KDART,KDCLI,KDSEC");
    if (c == QLatin1String("S_FORPUNIT") || c == QLatin1String("S_FOCPUNIT"))
        return QStringLiteral("KDINI,KDART,KDSEC");
    return {};
}

QString DonaSQLProvaFormula(const QString& parCamp)
{
    const QString taules = DonaTaulesFormula(parCamp);
    // The tables are joined without conditions, so the row is an arbitrary combination of their
    // records. It serves to give the formula's names a value, not to give a meaningful result.
    return taules.isEmpty() ? QString() : QStringLiteral("SELECT * FROM %1 {LIMIT(1)}").arg(taules);
}

bool AvaluaFormulaProva(dal::Connection& parConnexio, const QString& parSQLProva, const QString& parFormula,
                        QVariant& parValor)
{
    parValor = QVariant();
    // Whatever is thrown while the formula is compiled or evaluated becomes false with a null
    // parValor, so a mistyped formula reaches the caller as a failed test and not as an exception.
    try {
        tLLAvaluador av;
        TFunctionRecord iva;
        RegistraFuncioIVA(iva);
        av.AfegeixFuncio(iva, nullptr);
        QString formula = parFormula;
        // The marks are replaced as plain text before compiling: "@T*2" is evaluated as "1*2".
        for (const char* marca : {"@T", "@A1", "@A2"})
            formula.replace(QLatin1String(marca), QLatin1String("1"));
        dal::Query fila(parConnexio, parSQLProva);
        if (!fila.Open())
            return false;
        av.SetQuerySQL(&fila);
        const int n = av.Compila(formula);
        av.Avalua(n);
        parValor = av.Resultat(n);
        // fila is declared after av and so is destroyed before it; detaching it here leaves av
        // without a pointer to a query that is gone.
        av.SetQuerySQL(nullptr);
        return true;
    } catch (...) {
        parValor = QVariant();
        return false;
    }
}

bool ValidaFormulaSeccio(dal::Connection& parConnexio, const QString& parCamp, QString& parFormula)
{
    // The caller's text is changed before any test, so it comes back in upper case even when the
    // formula is refused.
    parFormula = parFormula.toUpper();
    if (parFormula.trimmed().isEmpty())
        return true;
    const QString sql = DonaSQLProvaFormula(parCamp);
    if (sql.isEmpty())
        return true;
    // The type of the result is tested, not its content: a formula that returns the text "12" is
    // not numeric.
    const auto numeric = [](const QVariant& v) {
        const int t = v.typeId();
        return t == QMetaType::Double || t == QMetaType::Int || t == QMetaType::LongLong || t == QMetaType::Float
               || t == QMetaType::Short || t == QMetaType::UInt || t == QMetaType::ULongLong;
    };
    QVariant valor;
    switch (TipusProvaFormula(parCamp)) {
    case tKDTipusProvaFormula::Preu: return AvaluaFormulaProva(parConnexio, sql, parFormula, valor) && numeric(valor);
    case tKDTipusProvaFormula::Config: return AvaluaFormulaProva(parConnexio, sql, parFormula, valor);
    case tKDTipusProvaFormula::Quantitat: {
        // Works on a copy, so the caller's formula keeps its marks and its "#" part. As the marks
        // already hold 12345, AvaluaFormulaProva finds none left to turn into 1. "@T*2#X" is
        // tested as "12345*2".
        QString copia = parFormula;
        for (const char* marca : {"@T", "@A1", "@A2"})
            copia.replace(QLatin1String(marca), QLatin1String("12345"));
        const qsizetype coixinet = copia.indexOf(u'#');
        if (coixinet >= 0)
            copia.truncate(coixinet);
        return AvaluaFormulaProva(parConnexio, sql, copia, valor) && numeric(valor);
    }
    case tKDTipusProvaFormula::Cap: break;
    }
    return true;
}
