// The promotions list on every engine, printed to PDF through its definition and read back with
// pdftotext: the plain list with and without dates (the March case), the scope and confirmation in
// words, a typed condition read by the expression grammar (anything else refused, nothing run),
// and the list opened from the promotions window for one promotion.
#include "EmpresaProva.h"
#include "KD.Llistes.Promocions.KDPOFX.h"
#include "KD.Promocions.h"
#include "Z72.Core.Data.h"
#include "Z72.Llistats.ArxiuMasters.h"

#include <QDateTime>
#include <QWidget>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

using empresaprova::EmpresaProva;

namespace {

// Fixture with four promotions, each of a different scope letter: one straddles February and
// March, one fills March exactly and two have no dates. Tests build options, run them through APdf
// and compare the text read back by Noms or Linia.
class LlistaPromocionsPdf : public EmpresaProva {
protected:
    // Deleted with its contents when the fixture object goes, so a PDF to be looked at afterwards
    // must be copied elsewhere.
    QTemporaryDir dir;
    int fPdfs = 0;
    void SetUp() override
    {
        EmpresaProva::SetUp();
        // A skip or fatal failure in the base SetUp returns only from that function, so without
        // this check the inserts would run with no company open.
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_TRUE(InstallaArxiuMasters());
        Executa(QStringLiteral("INSERT INTO KDART (A_CODIGO,A_DESCRIP) VALUES ('CAFE','Café solo')"));
        Executa(QStringLiteral("INSERT INTO KDART (A_CODIGO,A_DESCRIP) VALUES ('TE','Té')"));
        Executa(QStringLiteral("INSERT INTO KDSEC (S_NUMERO,S_NOMBRE) VALUES (120,'Bebidas')"));
        Executa(QStringLiteral("INSERT INTO KDSEC (S_NUMERO,S_NOMBRE) VALUES (7,'Postres')"));
        // A null that still carries the date type, so the parameter is bound as an empty date and
        // not as an untyped value.
        const QVariant nul(QMetaType::fromType<QDate>());
        Promocio("FEBRERO-MARZO", "A", "'CAFE'", "NULL", "NULL", "N", QDate(2026, 2, 15), QDate(2026, 3, 15));
        Promocio("MARZO", "S", "NULL", "120", "NULL", "S", QDate(2026, 3, 1), QDate(2026, 3, 31));
        Promocio("SIEMPRE", "D", "NULL", "NULL", "3", "s", nul, nul);
        // Scope X is none of the A, S and D used above, and all three code columns are filled, so
        // a code printed by mistake would show up in the list.
        Promocio("RARA", "X", "'TE'", "7", "2", "N", nul, nul);
        // Only MARZO gets a price and a discount; the first test looks for them in its line as
        // 1.25 and 10.
        Executa(QStringLiteral("UPDATE KDPRM SET O_P_VENTA1=1.25, O_DTO_PV1=10 WHERE O_NOMPRO='MARZO'"));
    }
    // The three codes are spliced in as SQL text, so the caller writes the quotes itself
    // ("'CAFE'") or passes NULL; the name, scope, confirmation and dates are bound as parameters.
    void Promocio(const char* nom, const char* ambit, const char* art, const char* sec, const char* dep,
                  const char* confirma, const QVariant& ini, const QVariant& fi)
    {
        Executa(QStringLiteral("INSERT INTO KDPRM (O_NOMPRO,O_AMBITO,O_COD_ART,O_COD_SEC,O_COD_DEP,O_CONFIRMA,O_CANT_SC,"
                               "O_CLAVE,O_FECH_INI,O_FECH_FIN) VALUES (:N,:A,%1,%2,%3,:C,0,0,:I,:F)")
                    .arg(QLatin1String(art), QLatin1String(sec), QLatin1String(dep)),
                {{"N", QString::fromLatin1(nom)},
                 {"A", QString::fromLatin1(ambit)},
                 {"C", QString::fromLatin1(confirma)},
                 {"I", ini},
                 {"F", fi}});
    }
    // Runs the list to a PDF file and answers its text (empty when nothing was printed).
    QString APdf(tZ72Opcions o)
    {
        const QString fitxer = dir.filePath(QStringLiteral("promociones%1.pdf").arg(++fPdfs));
        QFile f(fitxer);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        o.fPosaValorOpcio(QString::fromLatin1(NomPreguntaNomDocument), QStringLiteral("KDPOFX01"));
        o.fPosaValorOpcio(QStringLiteral("{NoMostrarMensajeNoHayDatos}"), QStringLiteral("S"));
        tZ72DestiLlista desti = tZ72DestiLlistaExporta;
        tZ72LISRDef::ExecutaDocument(ClasseLlista<TKDPOFXF>(), desti, o, nullptr, &f);
        // Closing flushes what the list wrote; the size check and pdftotext both read the file by
        // its path and would otherwise miss buffered data.
        f.close();
        // A list that prints nothing leaves an empty file. The empty text returned makes Noms give
        // an empty list, which is what the refused conditions expect.
        if (QFileInfo(fitxer).size() == 0)
            return QString();
        QProcess p;
        // With -layout the columns of a row stay on one text line, which Noms and Linia depend on;
        // the final dash sends the text to standard output.
        p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), fitxer, QStringLiteral("-")});
        EXPECT_TRUE(p.waitForFinished(30000));
        return QString::fromUtf8(p.readAllStandardOutput());
    }
    // Answers of the list opened on its own: Nombre stays empty, so only the dates and the
    // condition can narrow it. A bound may be an empty QVariant, a date-time or typed text.
    static tZ72Opcions Plana(const QVariant& ini, const QVariant& fi, const QString& condicio = QString())
    {
        tZ72Opcions o;
        o.fPosaValorOpcio(QStringLiteral("Fecha_Inicial"), ini);
        o.fPosaValorOpcio(QStringLiteral("Fecha_Final"), fi);
        o.fPosaValorOpcio(QStringLiteral("Expresion_Condiciones"), condicio);
        o.fPosaValorOpcio(QStringLiteral("Nombre"), QString());
        return o;
    }
    // The promotion names printed, in the order printed.
    static QStringList Noms(const QString& text)
    {
        QStringList r;
        // Names count only at the start of a line, so the MARZO inside FEBRERO-MARZO is not taken
        // as a second promotion.
        static const QRegularExpression nom(QStringLiteral("^\\s*(FEBRERO-MARZO|MARZO|SIEMPRE|RARA)\\b"),
                                            QRegularExpression::MultilineOption);
        for (auto it = nom.globalMatch(text); it.hasNext();)
            r << it.next().captured(1);
        return r;
    }
    // The blank after the name makes it match as a whole word, and simplified() reduces the column
    // gaps to single blanks, as the expected patterns are written. With no such line the empty
    // result fails any of those patterns.
    static QString Linia(const QString& text, const QString& nom)
    {
        for (const QString& l : text.split(u'\n'))
            if (l.trimmed().startsWith(nom + u' '))
                return l.simplified();
        return QString();
    }
};

TEST_P(LlistaPromocionsPdf, PlainListWithoutDatesPrintsEveryPromotionByNameWithScopeInWords)
{
    const QString text = APdf(Plana(QVariant(), QVariant()));
    // QFile::copy does not overwrite, so the copy of an earlier run has to go first.
    QFile::remove(QStringLiteral("/tmp/quorva-promociones.pdf"));
    QFile::copy(dir.filePath(QStringLiteral("promociones1.pdf")), QStringLiteral("/tmp/quorva-promociones.pdf"));
    ASSERT_TRUE(text.contains(QStringLiteral("Promociones"))) << text.toStdString();
    // RARA was inserted after SIEMPRE but is expected before it, so this checks the sorting and
    // not just the insertion order.
    EXPECT_EQ(Noms(text), (QStringList{QStringLiteral("FEBRERO-MARZO"), QStringLiteral("MARZO"), QStringLiteral("RARA"),
                                       QStringLiteral("SIEMPRE")}))
        << text.toStdString();
    // Scope, code of the scope and confirmation, as the report functions give them.
    struct Cas {
        const char* nom;
        const char* linia;
    } casos[] = {
        {"FEBRERO-MARZO", "^FEBRERO-MARZO Artículo CAFE .*No$"},
        {"MARZO", "^MARZO Sección 120 01/03/(20)?26 31/03/(20)?26 1[,.]25 10 Sí$"},
        {"SIEMPRE", "^SIEMPRE Departamento 3 .*Sí$"},  // confirmation in any case
        {"RARA", "^RARA Departamento(?! TE| 7\\b| 2\\b).*No$"},  // an unknown scope: no code, the third text
    };
    for (const Cas& c : casos) {
        const QString l = Linia(text, QString::fromLatin1(c.nom));
        // The patterns hold accented letters and are decoded as UTF-8; read as Latin-1, "Sí" would
        // never match.
        EXPECT_TRUE(l.contains(QRegularExpression(QString::fromUtf8(c.linia)))) << c.nom << ": " << l.toStdString();
    }
}

TEST_P(LlistaPromocionsPdf, MarchLeavesOutWhatBeganBeforeAndKeepsWhatHasNoDates)
{
    const QString marc = APdf(Plana(QDateTime(QDate(2026, 3, 1), QTime(0, 0)), QDateTime(QDate(2026, 3, 31), QTime(0, 0))));
    // FEBRERO-MARZO ends on 15 March, inside the range, but begins on 15 February and drops out.
    // MARZO begins and ends exactly on the bounds, so both are inclusive.
    EXPECT_EQ(Noms(marc), (QStringList{QStringLiteral("MARZO"), QStringLiteral("RARA"), QStringLiteral("SIEMPRE")}))
        << marc.toStdString();
    // One bound alone, typed as text.
    const QString finsFebrer = APdf(Plana(QVariant(), QStringLiteral("28/02/2026")));
    // FEBRERO-MARZO begins before 28 February but ends on 15 March, so it is the end date that is
    // held against the final bound.
    EXPECT_EQ(Noms(finsFebrer), (QStringList{QStringLiteral("RARA"), QStringLiteral("SIEMPRE")})) << finsFebrer.toStdString();
}

TEST_P(LlistaPromocionsPdf, TypedConditionIsOneExpressionOverThePromotionsOnly)
{
    struct Cas {
        const char* condicio;
        QStringList noms;  // empty: refused, nothing printed
    } casos[] = {
        {"O_AMBITO = 'S' OR O_NOMPRO LIKE 'SIEM%'", {"MARZO", "SIEMPRE"}},
        {"O_CONFIRMA = 'N' AND O_FECH_INI IS NULL", {"RARA"}},
        {"O_NOMPRO = 'X'' OR ''1''=''1'", {}},  // a quote inside a text stays a text: no row
        {"O_NOMPRO = 'X' OR 1=1) UNION SELECT * FROM KDPRM --", {}},
        {"A_CODIGO = 'CAFE'", {}},  // a column of another table
        {"(SELECT COUNT(*) FROM KDART) > 0", {}},
        {"1=1; DELETE FROM KDPRM", {}},
    };
    for (const Cas& c : casos) {
        SCOPED_TRACE(c.condicio);
        const QString text = APdf(Plana(QVariant(), QVariant(), QString::fromLatin1(c.condicio)));
        EXPECT_EQ(Noms(text), c.noms) << text.toStdString();
    }
    // The dialog refuses such a condition on its question, naming why.
    TKDPOFXF def;
    // A bare widget is enough here: it carries only the name of the question, while the condition
    // itself travels in respostes.
    QWidget control;
    control.setObjectName(QStringLiteral("Expresion_Condiciones"));
    tZ72Opcions canvis, respostes;
    QString missatge;
    respostes.fPosaValorOpcio(QStringLiteral("Expresion_Condiciones"), QStringLiteral("A_CODIGO = 'CAFE'"));
    EXPECT_FALSE(def.NotificacioCanviPregunta(&control, &context, missatge, canvis, respostes));
    EXPECT_TRUE(missatge.contains(QStringLiteral("A_CODIGO"))) << missatge.toStdString();
    respostes.fPosaValorOpcio(QStringLiteral("Expresion_Condiciones"), QStringLiteral("O_AMBITO = 'S'"));
    EXPECT_TRUE(def.NotificacioCanviPregunta(&control, &context, missatge, canvis, respostes));
    dal::Query q(Empresa(), QStringLiteral("SELECT COUNT(*) FROM KDPRM"));
    ASSERT_TRUE(q.Open());
    // The four rows of SetUp are still there, so the DELETE typed after the semicolon did not run.
    EXPECT_EQ(q.Value(0).toInt(), 4);
}

TEST_P(LlistaPromocionsPdf, FromThePromotionsWindowOnlyThatPromotionWhateverItsDates)
{
    tZ72Opcions o;
    o.fPosaValorOpcio(QStringLiteral("CridatDesdeMantenimentPRM"), QStringLiteral("S"));
    o.fPosaValorOpcio(QStringLiteral("Nombre"), QStringLiteral("FEBRERO-MARZO"));
    o.fPosaValorOpcio(QStringLiteral("Codigo"), QStringLiteral("CAFE"));
    o.fPosaValorOpcio(QStringLiteral("Descripcion"), QStringLiteral("Café solo"));
    TKDPOFXF def;
    const tZ72LisrDefArrayObjecteFormulari q = def.DefineixPreguntes(&context, o);
    // Fatal on purpose: the checks below index up to q[5] and must not run on a shorter array.
    ASSERT_EQ(q.size(), 7);
    EXPECT_EQ(q[0].Tipus, tZ72DialegDefTipusObjecteRectangleAmbInfo);
    EXPECT_TRUE(q[0].TexteLabelSenseTag.contains(QStringLiteral("FEBRERO-MARZO\rCAFE Café solo")))
        << q[0].TexteLabelSenseTag.toStdString();
    EXPECT_EQ(q[1].Name, QStringLiteral("Fecha_Inicial"));
    // No dates were passed in the options, so these defaults, 15 February and 15 March, come from
    // the promotion's own row.
    EXPECT_EQ(q[1].ValorPredefinit.toDate(), QDate(2026, 2, 15));
    EXPECT_EQ(q[2].ValorPredefinit.toDate(), QDate(2026, 3, 15));
    EXPECT_EQ(q[5].Tipus, tZ72DialegDefTipusObjecteCalculNomLlistat);
    EXPECT_EQ(q[5].CalculNomInforme, QStringLiteral("KDPOFX01{NoPautado}"));
    // The answers as the dialog hands them on: the promotion's own dates and name.
    tZ72Opcions r;
    // Only constant questions are copied, so the name that selects the promotion must reach the
    // list as one of them.
    for (const tZ72DialegDefObjecteFormulari& p : q)
        if (p.Tipus == tZ72DialegDefTipusObjecteValorConstant)
            r.fPosaValorOpcio(p.Name, p.ValorPredefinit);
    // Dates of March would leave it out: by name they play no part.
    r.fPosaValorOpcio(QStringLiteral("Fecha_Inicial"), QDateTime(QDate(2026, 3, 1), QTime(0, 0)));
    const QString text = APdf(r);
    EXPECT_EQ(Noms(text), QStringList{QStringLiteral("FEBRERO-MARZO")}) << text.toStdString();

    // The plain dialog: title, two dates on one line (empty allowed), the condition over KDPRM.
    const tZ72LisrDefArrayObjecteFormulari plana = def.DefineixPreguntes(&context, tZ72Opcions());
    // Five questions against the seven of the call from the promotions window, with the same
    // definition object: the options passed decide which set is built.
    ASSERT_EQ(plana.size(), 5);
    EXPECT_EQ(plana[1].TipusEdit, tData);
    EXPECT_TRUE(plana[1].AdmetBuit);
    EXPECT_EQ(plana[2].CoordenadaX, 403);
    EXPECT_EQ(plana[3].Tipus, tZ72DialegDefTipusObjecteEditCondicions);
    EXPECT_EQ(plana[3].TaulesCondicions, QStringLiteral("KDPRM"));
}

EMPRESA_PROVA_MOTORS(LlistaPromocionsPdf);

}  // namespace
