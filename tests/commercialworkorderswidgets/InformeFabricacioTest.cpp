// The manufacturing-orders report on every engine, printed to PDF through its definition and read
// back with pdftotext: the three formats (by number with components, one order with its header as
// the window prints it, by delivery date), the phase selection, the amounts of "IMPORTE" and the key
// of "PRWH_ORDEN_FABRICACION", answers that try to reach the statement, and the two dialogs.
#include "EmpresaProva.h"
#include "KD.Informes.Fabricacio.KDFALO.h"
#include "KD.Operacions.Fabricacio.DesdoblarOrdres.h"
#include "KD.Operacions.Fabricacio.DesdoblarOrdres_B.h"
#include "Z72.Core.Data.h"
#include "Z72.Llistats.ArxiuMasters.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QProcess>
#include <QTextEdit>
#include <QTimer>
#include <QRegularExpression>
#include <QTemporaryDir>

using empresaprova::EmpresaProva;

namespace {

class InformeFabricacio : public EmpresaProva {
protected:
    QTemporaryDir dir;
    int fPdfs = 0;
    void SetUp() override
    {
        EmpresaProva::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_TRUE(InstallaArxiuMasters());
        CreaVenedorZero();
        Executa("UPDATE KDINI SET I_EJERCIC=2026, I_DEC_PREC=2, I_DEC_CANT=2");
        context.RefrescaValorsTaulaINI();
        Executa("INSERT INTO KDCLI (C_NUMERO,C_EMPRESA,C_NUM_VEN) VALUES (45,'PANADERIA SOL',0)");
        for (const char* codi : {"PAN", "BOLLO", "HARINA", "SAL"})
            Executa("INSERT INTO KDART (A_CODIGO,A_DESCRIP) VALUES (:c,:c)", {{"c", QString::fromLatin1(codi)}});
        Ordre(123, 45, "PAN", 3, QDate(2026, 3, 20));
        Component(123, 1, "HARINA", "2", "3", 10);
        Component(123, 2, "SAL", "1", "0.5", 0);
        Ordre(124, 0, "BOLLO", 9, QDate(2026, 2, 1));
        Component(124, 1, "HARINA", "4", "1", 0);
    }
    void Ordre(int n, int client, const char* codi, int fase, const QDate& entrega)
    {
        Executa("INSERT INTO KDLIN (L_CANAL,L_SERIE,L_NUM_DOC,L_LINEA,L_NUM_CLI,L_CODIGO,L_DESCRIP,L_CANTIDAD,L_FECH_ENT,"
                "L_TIPO_IVA,L_FECH_DOC,L_ALMACEN_E,L_P_UNIT,L_DTO,L_ST_STOCK,L_USUARIO) VALUES "
                "('OC','A',:n,1,:cli,:c,:c,10,:e,:f,:e,0,0,0,0,'X')",
                {{"n", n}, {"cli", client ? QVariant(client) : QVariant(QMetaType::fromType<int>())},
                 {"c", QString::fromLatin1(codi)}, {"e", entrega}, {"f", fase}});
    }
    void Component(int n, int linia, const char* codi, const char* q, const char* preu, int merma)
    {
        Executa("INSERT INTO KDLIN (L_CANAL,L_SERIE,L_NUM_DOC,L_LINEA,L_CODIGO,L_DESCRIP,L_CANTIDAD,L_TIPO_IVA,"
                "L_FECH_DOC,L_ALMACEN_S,L_P_UNIT,L_DTO,L_DTO_GEN,L_ST_STOCK,L_USUARIO) VALUES "
                "('OS','A',:n,:l,:c,:c,:q,1,:d,0,:p,:m,1,0,'X')",
                {{"n", n}, {"l", linia}, {"c", QString::fromLatin1(codi)}, {"q", QString::fromLatin1(q)},
                 {"d", QDate(2026, 3, 1)}, {"p", QString::fromLatin1(preu)}, {"m", merma}});
    }
    // Runs the report to a PDF file and answers its text (empty when nothing was printed).
    QString APdf(tZ72Opcions o, const QString& format)
    {
        const QString fitxer = dir.filePath(QStringLiteral("fabricacion%1.pdf").arg(++fPdfs));
        QFile f(fitxer);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        o.fPosaValorOpcio(QString::fromLatin1(NomPreguntaNomDocument), format);
        o.fPosaValorOpcio(QStringLiteral("{NoMostrarMensajeNoHayDatos}"), QStringLiteral("S"));
        tZ72DestiLlista desti = tZ72DestiLlistaExporta;
        // A message box here is a fault: its text fails the test and it is closed. The progress
        // window a slow run shows is no message.
        QTimer vigia;
        QObject::connect(&vigia, &QTimer::timeout, [] {
            if (QWidget* w = QApplication::activeModalWidget(); w && w->objectName() != QLatin1String("TZ72OENPRF")) {
                QStringList textos;
                for (QLabel* l : w->findChildren<QLabel*>())
                    textos << l->text();
                for (QTextEdit* t : w->findChildren<QTextEdit*>())
                    textos << t->toPlainText();
                ADD_FAILURE() << "dialog: " << w->metaObject()->className() << " " << w->objectName().toStdString() << " " << w->windowTitle().toStdString() << " " << textos.join(u'|').toStdString();
                w->close();
            }
        });
        vigia.start(100);
        tZ72LISRDef::ExecutaDocument(ClasseLlista<TKDFALOF>(), desti, o, nullptr, &f);
        f.close();
        if (QFileInfo(fitxer).size() == 0)
            return QString();
        QProcess p;
        p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), fitxer, QStringLiteral("-")});
        EXPECT_TRUE(p.waitForFinished(30000));
        return QString::fromUtf8(p.readAllStandardOutput());
    }
    static tZ72Opcions Respostes(std::initializer_list<std::pair<const char*, QVariant>> r)
    {
        tZ72Opcions o;
        for (const auto& [nom, valor] : r)
            o.fPosaValorOpcio(QString::fromLatin1(nom), valor);
        return o;
    }
    static QString Linia(const QString& text, const QString& comenca)
    {
        for (const QString& l : text.split(u'\n'))
            if (l.trimmed().startsWith(comenca))
                return l.simplified();
        return QString();
    }
};

TEST_P(InformeFabricacio, ByNumberListsOrdersWithComponentsAmountsAndKeys)
{
    const QString text = APdf(Respostes({{"Seleccion", 0}, {"Numero_Inicial", "123"}, {"Numero_Final", "124"},
                                         {"Modalidad", 0}}),
                              QStringLiteral("KDFALO01"));
    QFile::remove(QStringLiteral("/tmp/quorva-fabricacion01.pdf"));
    QFile::copy(dir.filePath(QStringLiteral("fabricacion1.pdf")), QStringLiteral("/tmp/quorva-fabricacion01.pdf"));
    ASSERT_TRUE(text.contains(QStringLiteral("Órdenes de fabricación"))) << text.toStdString();
    // The order's row: its 15-character key (channel, series, number and customer right-aligned).
    EXPECT_TRUE(text.contains(QRegularExpression("OCA +123 +45 +PAN"))) << text.toStdString();
    // 2 x 3 with 10% waste is 6.60; 1 x 0.50 is 0.50; the total adds the components only.
    EXPECT_TRUE(text.contains(QRegularExpression("OSA +123 +HARINA [^\\n]* 6[,.]60\\n")))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QRegularExpression("OSA +123 +SAL [^\\n]* 0[,.]50\\n"))) << text.toStdString();
    EXPECT_TRUE(Linia(text, QStringLiteral("Total")).contains(QRegularExpression("11[,.]10$"))) << text.toStdString();
    // One number only: a single equality.
    const QString una = APdf(Respostes({{"Seleccion", 0}, {"Numero_Inicial", "124"}, {"Modalidad", 0}}),
                             QStringLiteral("KDFALO01"));
    EXPECT_FALSE(una.contains(QStringLiteral("123"))) << una.toStdString();
    EXPECT_TRUE(una.contains(QStringLiteral("BOLLO"))) << una.toStdString();
}

TEST_P(InformeFabricacio, PhaseAndDeliveryDateSelections)
{
    // Without a phase: the orders not yet finished (124 is at phase 9).
    const QString fases = APdf(Respostes({{"Seleccion", 2}, {"Modalidad", 0}}), QStringLiteral("KDFALO01"));
    EXPECT_TRUE(fases.contains(QStringLiteral("PAN"))) << fases.toStdString();
    EXPECT_FALSE(fases.contains(QStringLiteral("BOLLO"))) << fases.toStdString();
    const QString nou = APdf(Respostes({{"Seleccion", 2}, {"Fase", "9"}, {"Modalidad", 0}}), QStringLiteral("KDFALO01"));
    EXPECT_TRUE(nou.contains(QStringLiteral("BOLLO"))) << nou.toStdString();
    EXPECT_FALSE(nou.contains(QStringLiteral("PAN"))) << nou.toStdString();
    // By delivery date: the orders of March only, one line each.
    const QString marc = APdf(Respostes({{"Seleccion", 1}, {"Fecha_Inicial", QDate(2026, 3, 1)},
                                         {"Fecha_Final", "31/03/26"}, {"Modalidad", 0}}),
                              QStringLiteral("KDFALO03"));
    EXPECT_TRUE(marc.contains(QStringLiteral("fecha de entrega"))) << marc.toStdString();
    EXPECT_TRUE(Linia(marc, QStringLiteral("20/03/")).contains(QStringLiteral("123 45 PAN"))) << marc.toStdString();
    EXPECT_FALSE(marc.contains(QStringLiteral("BOLLO"))) << marc.toStdString();
    // Answers that try to reach the statement select nothing more than a bound value would.
    const QString hostil = APdf(Respostes({{"Seleccion", 0}, {"Numero_Inicial", "1) OR (1=1"}, {"Numero_Final", "1"},
                                           {"Modalidad", 0}, {"Expresion_Where_Fabricacion", "1=1"}}),
                                QStringLiteral("KDFALO01"));
    EXPECT_FALSE(hostil.contains(QStringLiteral("PAN"))) << hostil.toStdString();
    dal::Query q(Empresa(), "SELECT COUNT(*) FROM KDLIN");
    ASSERT_TRUE(q.Open());
    EXPECT_EQ(q.Value(0).toInt(), 5);
}

TEST_P(InformeFabricacio, FromTheWindowTheOrderOnScreenWithItsHeader)
{
    tZ72Opcions o;
    o.fPosaValorOpcio("CridatDesdeManteniments", "S");
    o.fPosaValorOpcio("NumeroOrdenFabricacion", "123");
    o.fPosaValorOpcio("Cliente", "45");
    o.fPosaValorOpcio("NombreEmpresa", "PANADERIA SOL");
    TKDFALOF def;
    const tZ72LisrDefArrayObjecteFormulari q = def.DefineixPreguntes(&context, o);
    ASSERT_EQ(q.size(), 6);
    EXPECT_EQ(q[0].Tipus, tZ72DialegDefTipusObjecteRectangleAmbInfo);
    EXPECT_TRUE(q[0].TexteLabelSenseTag.endsWith(QStringLiteral(" 45\rPANADERIA SOL")));
    EXPECT_TRUE(q[1].TexteLabelSenseTag.endsWith(QStringLiteral(" 123")));
    EXPECT_EQ(q[5].CalculNomInforme, QStringLiteral("KDFALO02"));
    tZ72Opcions r;
    for (const tZ72DialegDefObjecteFormulari& p : q)
        if (p.Tipus == tZ72DialegDefTipusObjecteValorConstant)
            r.fPosaValorOpcio(p.Name, p.ValorPredefinit);
    const QString text = APdf(r, QStringLiteral("KDFALO02"));
    QFile::remove(QStringLiteral("/tmp/quorva-fabricacion02.pdf"));
    QFile::copy(dir.filePath(QStringLiteral("fabricacion1.pdf")), QStringLiteral("/tmp/quorva-fabricacion02.pdf"));
    EXPECT_TRUE(text.contains(QRegularExpression("Orden 123 +PAN PAN"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Cliente 45 PANADERIA SOL"))) << text.toStdString();
    EXPECT_TRUE(Linia(text, QStringLiteral("Total orden")).contains(QRegularExpression("7[,.]10$"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("BOLLO"))) << text.toStdString();

    // The full dialog: nine questions, defaults from the stored orders, the format rule last.
    const tZ72LisrDefArrayObjecteFormulari completa = def.DefineixPreguntes(&context, tZ72Opcions());
    ASSERT_EQ(completa.size(), 9);
    EXPECT_EQ(completa[2].Name, QStringLiteral("Numero_Inicial"));
    EXPECT_EQ(completa[2].ValorPredefinit.toLongLong(), 123);
    EXPECT_EQ(completa[3].ValorPredefinit.toLongLong(), 124);
    EXPECT_EQ(completa[4].ValorPredefinit.toString(), QStringLiteral("01/01/26"));
    EXPECT_EQ(completa[6].Name, QStringLiteral("Fase"));
    EXPECT_EQ(completa[7].FormulaEnabled, QStringLiteral("(Seleccion.ItemIndex<>2)"));
    EXPECT_TRUE(completa[8].CalculNomInforme.startsWith(QStringLiteral("((Seleccion.ItemIndex=1)")));
}

// After a split, the list over both numbers with its answers as the full dialog hands them (a
// number question answers with an amount): the new order is listed beside the old one.
TEST_P(InformeFabricacio, TheListOverASplitOrderAndItsNewOneListsBoth)
{
    tKDFAGODesdoblament d(Empresa(), 2);
    ASSERT_EQ(d.Desdobla(123, Money::fromInteger(4)), tKDResultatDesdoblament::Fet) << d.MissatgeError.toStdString();
    ASSERT_EQ(d.NumeroNou, 125);
    // The full dialog offers the new order as the last number.
    TKDFALOF def;
    const tZ72LisrDefArrayObjecteFormulari preguntes = def.DefineixPreguntes(&context, tZ72Opcions());
    ASSERT_EQ(preguntes[3].Name, QStringLiteral("Numero_Final"));
    EXPECT_EQ(preguntes[3].ValorPredefinit.toLongLong(), 125);
    const QString text = APdf(Respostes({{"Seleccion", 0},
                                         {"Numero_Inicial", QVariant::fromValue(Money::fromInteger(123))},
                                         {"Numero_Final", QVariant::fromValue(Money::fromInteger(125))},
                                         {"Modalidad", 0}}),
                              QStringLiteral("KDFALO01"));
    EXPECT_TRUE(text.contains(QRegularExpression("OCA +123 +45 +PAN"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QRegularExpression("OCA +124 +BOLLO"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QRegularExpression("OCA +125 +45 +PAN"))) << text.toStdString();
    // Its components scaled to 4 of 10: 0.80 of flour at 3 with 10% waste is 2.64.
    EXPECT_TRUE(text.contains(QRegularExpression("OSA +125 +HARINA [^\\n]* 2[,.]64\\n"))) << text.toStdString();
    // The first number alone, as an amount: that order only.
    const QString una = APdf(Respostes({{"Seleccion", 0}, {"Numero_Inicial", QVariant::fromValue(Money::fromInteger(125))},
                                        {"Modalidad", 0}}),
                             QStringLiteral("KDFALO01"));
    EXPECT_TRUE(una.contains(QRegularExpression("OCA +125 +45 +PAN"))) << una.toStdString();
    EXPECT_FALSE(una.contains(QStringLiteral("123"))) << una.toStdString();
}

// The split dialog's run with its answers as the dialog hands them: a quantity with decimals
// arrives as Money, the window's values as text. Each answer shape splits order 123 (10 loaves)
// or is refused without splitting.
TEST_P(InformeFabricacio, TheSplitDialogTakesItsAnswerAsTheDialogGivesIt)
{
    struct Cas {
        const char* nom;
        QVariant parcial;
        bool fet;
    };
    const Cas casos[] = {
        {"Money, as the dialog answers", QVariant::fromValue(Money::fromInteger(4)), true},
        {"text", QStringLiteral("2"), true},
        {"Money equal to what is left", QVariant::fromValue(Money::fromInteger(4)), false},
        {"empty", QVariant(), false},
    };
    for (const Cas& cas : casos) {
        SCOPED_TRACE(cas.nom);
        const int abans = Valor("SELECT COUNT(*) FROM KDLIN WHERE L_CANAL='OC'").toInt();
        const QString quantitat =
            QString::number(Valor("SELECT CAST(L_CANTIDAD AS INTEGER) FROM KDLIN WHERE L_CANAL='OC' AND L_NUM_DOC=123").toInt());
        TKDFAGO2F d;
        tZ72Opcions constants = Respostes({{"NumeroOrdenFabricacion", QStringLiteral("123")},
                                           {"TipoDesdoblado", 0},
                                           {"CantidadMaxima", quantitat}});
        d.DefineixPreguntes(&context, constants);
        tZ72ParemetresProces p;
        p.Thread = &context;
        p.Opcions = constants;
        p.Opcions.fPosaValorOpcio(QStringLiteral("CantidadParcial"), cas.parcial);
        d.ExecutaProces(p);
        EXPECT_EQ(p.Resultat == rp_Ok, cas.fet);
        EXPECT_EQ(Valor("SELECT COUNT(*) FROM KDLIN WHERE L_CANAL='OC'").toInt(), abans + (cas.fet ? 1 : 0));
    }
    // 10 - 4 - 2 left on the order.
    EXPECT_EQ(Valor("SELECT CAST(L_CANTIDAD AS INTEGER) FROM KDLIN WHERE L_CANAL='OC' AND L_NUM_DOC=123").toInt(), 4);
}

EMPRESA_PROVA_MOTORS(InformeFabricacio);

}  // namespace
