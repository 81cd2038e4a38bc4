// The administration's reports on a company of every engine: the company list and the per-user access list
// run to PDF and to the test print scheduler, read back with pdftotext; the per-user access window saves only
// what changed; the company information loop always ends.
#include "../reports/printing/PlanificadorCups.h"
#include "EmpresaProva.h"
#include "EsperaEvents.h"
#include "Z72.Controls.InfoImpreLlista.h"
#include "Z72.Defs.CuaImpressio.h"
#include "Z72.Defs.Impressores.h"
#include "Z72.Llistats.ArxiuMasters.h"
#include "Z72.Llistes.Agenda.h"
#include "Z72.Llistes.DretsAcces_Usuari.h"
#include "Z72.Llistes.Empreses.h"
#include "Z72.Operacions.MantenimentDretsAcces_Usuari.h"
#include "Z72.Operacions.MantenimentDretsAcces_Usuari_B.h"

#include <QBuffer>
#include <QComboBox>
#include <QTableWidget>
#include <QTemporaryDir>

namespace {

using empresaprova::EmpresaProva;

const QChar S(1);

TEST(CompanyList, TheInformationLoopEndsAndFiltersTheYear)
{
    const QStringList entrades = {QStringLiteral("2025") + S + QStringLiteral("0001") + S,
                                  QStringLiteral("2026") + S + QStringLiteral("0001") + S,
                                  QStringLiteral("2026") + S + QStringLiteral("0002") + S};
    // Answers a batch of up to two entries with their names.
    int crides = 0;
    const auto info = [&crides](QStringList& l) {
        ++crides;
        for (int i = 0; i < l.size() && i < 2; ++i)
            l[i] = l[i].section(S, 0, 1) + S + QStringLiteral("Empresa ") + l[i].section(S, 1, 1) + S + QStringLiteral("OK");
    };
    const auto text = [](const QList<tZ72FilaEmpresa>& r) {
        QStringList l;
        for (const tZ72FilaEmpresa& f : r)
            l << f.Exercici + u'/' + f.Numero + u'/' + f.Nom;
        return l.join(u',');
    };
    EXPECT_EQ(text(ReuneixEmpreses(entrades, std::nullopt, info)),
              QStringLiteral("2025/0001/Empresa 0001,2026/0001/Empresa 0001,2026/0002/Empresa 0002"));
    EXPECT_EQ(crides, 2);
    EXPECT_EQ(text(ReuneixEmpreses(entrades, 2026, info)), QStringLiteral("2026/0001/Empresa 0001,2026/0002/Empresa 0002"));
    EXPECT_EQ(text(ReuneixEmpreses(entrades, 0, info)), QString());
    // A call that answers nothing: the loop ends, those companies left out.
    crides = 0;
    EXPECT_TRUE(ReuneixEmpreses(entrades, std::nullopt, [&crides](QStringList&) { ++crides; }).isEmpty());
    EXPECT_EQ(crides, 1);
    // One that answers only the first entry each time still ends.
    crides = 0;
    const auto unaIPara = [&crides](QStringList& l) {
        if (++crides > 1)
            return;
        l[0] = l[0].section(S, 0, 1) + S + QStringLiteral("Primera") + S + QStringLiteral("OK");
    };
    EXPECT_EQ(ReuneixEmpreses(entrades, std::nullopt, unaIPara).size(), 1);
    EXPECT_EQ(crides, 2);
}

class LlistesAdministracio : public EmpresaProva {
protected:
    QTemporaryDir dir;
    void SetUp() override
    {
        EmpresaProva::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_TRUE(InstallaArxiuMasters());
        InstallaLlistesProgramables();
        CreaCuaImpressio(QCoreApplication::instance());
    }
    // Runs a report class to a PDF file and answers its text.
    QString APdf(const tZ72ClasseLlista& classe, tZ72Opcions opcions, const QString& nom)
    {
        const QString fitxer = dir.filePath(nom);
        QFile f(fitxer);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        tZ72DestiLlista desti = tZ72DestiLlistaExporta;
        opcions.fPosaValorOpcio(QStringLiteral("{NoMostrarMensajeNoHayDatos}"), QStringLiteral("S"));
        tZ72LISRDef::ExecutaDocument(classe, desti, opcions, nullptr, &f);
        f.close();
        return PlanificadorCups::Eina(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), fitxer, QStringLiteral("-")});
    }
};

TEST_P(LlistesAdministracio, CompanyListToPdfByYear)
{
    tZ72Opcions o;
    o.fPosaValorOpcio(QString::fromLatin1(NomPreguntaNomDocument), QStringLiteral("Z72EMPL01"));
    o.fPosaValorOpcio(QStringLiteral("Expresion_Orden"), QStringLiteral("NUMERO"));
    const QString nom = context.NomEmpresa().trimmed();
    const QString text = APdf(ClasseLlista<tZ72LlistaEmpresesF>(), o, QStringLiteral("empreses.pdf"));
    EXPECT_TRUE(text.contains(QStringLiteral("Lista de Empresas"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("0001\\s+") + QRegularExpression::escape(nom) +
                                                 QStringLiteral("\\s*2026"))))
        << text.toStdString();
    o.fPosaValorOpcio(QStringLiteral("Ejercicio"), 2019);
    const QString t2019 = APdf(ClasseLlista<tZ72LlistaEmpresesF>(), o, QStringLiteral("empreses2019.pdf"));
    EXPECT_FALSE(t2019.contains(QStringLiteral("2026"))) << t2019.toStdString();
}

// The notepad's report: one row per line, an empty line an empty row, a line longer than the report's column
// on the rows it needs.
TEST_P(LlistesAdministracio, NotepadReportPrintsEveryLine)
{
    const QString llarga = QStringLiteral("X").repeated(79) + QStringLiteral("YZ");
    const tZ72Opcions o = tZ72LlistaAgendaF::OpcionsText(QStringLiteral("Llamar al gestor\r\n\nPedir vino\n") + llarga);
    EXPECT_EQ(o.fBuscaValorOpcio(QStringLiteral("NombreDocumento")).toString(), QStringLiteral("Z72AGE01"));
    EXPECT_EQ(o.fBuscaValorOpcio(QStringLiteral("NUMERO_LINEAS")).toInt(), 5);
    EXPECT_EQ(o.fBuscaValorOpcio(QStringLiteral("LINEA 2")).toString(), QString());
    EXPECT_EQ(o.fBuscaValorOpcio(QStringLiteral("LINEA 5")).toString(), QStringLiteral("Z"));
    EXPECT_EQ(tZ72LlistaAgendaF::OpcionsText(QString()).fBuscaValorOpcio(QStringLiteral("NUMERO_LINEAS")).toInt(), 0);
    const QString text = APdf(ClasseLlista<tZ72LlistaAgendaF>(), o, QStringLiteral("agenda.pdf"));
    const QStringList files = text.split(u'\n');
    const auto fila = [&files](const QString& t) { return files.indexOf(QRegularExpression(QStringLiteral("^\\s*") + QRegularExpression::escape(t) + QStringLiteral("\\s*$"))); };
    const qsizetype gestor = fila(QStringLiteral("Llamar al gestor"));
    ASSERT_GE(gestor, 0) << text.toStdString();
    // Rows in order; the empty row leaves a gap wider than the step between two rows with text.
    const qsizetype vi = fila(QStringLiteral("Pedir vino")), x = fila(llarga.left(80)), z = fila(QStringLiteral("Z"));
    EXPECT_GT(vi - gestor, x - vi) << text.toStdString();
    EXPECT_EQ(x, vi + 1) << text.toStdString();
    EXPECT_EQ(z, x + 1) << text.toStdString();
}

TEST_P(LlistesAdministracio, PerUserAccessWindowSavesChangesAndPrintsToPdfAndPrinter)
{
    TZ72DretsAccesUsuarimff* f = CreaFinestra<TZ72DretsAccesUsuarimff>(OperacioDretsAccesUsuari, tZ72Opcions());
    ASSERT_NE(f, nullptr);
    ASSERT_GE(f->Reixa->rowCount(), 1);
    EXPECT_EQ(f->Reixa->cellWidget(0, 2), nullptr);  // the first row's group cannot be edited
    // Nothing changed: nothing written.
    EXPECT_TRUE(f->Grava());
    f->show();
    f->grab().save(QStringLiteral("/tmp/quorva-accesusuaris.png"));
    const tZ72Opcions opcions = f->OpcionsInforme();
    EXPECT_EQ(opcions.fBuscaValorOpcio(QStringLiteral("NUMERO_USUARIOS")).toInt(), f->Reixa->rowCount());
    const QString usuari = f->Reixa->item(0, 0)->text();
    tZ72Opcions o = opcions;
    o.fPosaValorOpcio(QStringLiteral("Expresion_Orden"), QStringLiteral("USUARIO"));
    const QString text = APdf(ClasseLlista<tZ72LlistaDretsAcces_UsuariF>(), o, QStringLiteral("acces.pdf"));
    EXPECT_TRUE(text.contains(QStringLiteral("Acceso de los Usuarios"))) << text.toStdString();
    EXPECT_TRUE(text.contains(usuari)) << text.toStdString();

    // The same to the test print scheduler, through the print queue. The scheduler's printers are shared with
    // other test programs running at the same time: the text is looked for among the jobs that arrived since,
    // and a job of ours that never came makes the run print again.
    PlanificadorCups cups;
    OBRE_PLANIFICADOR_CUPS(cups);
    const QString cola = QStringLiteral("QuorvaColor");
    tZ72Printer impressora;
    impressora.ActivaImpressora(cola);
    ASSERT_EQ(impressora.NomImpressora(), cola);
    QString imprès;
    for (int intent = 0; intent < 3 && !imprès.contains(usuari); ++intent) {
        const QStringList abans = cups.Treballs(cola);
        tZ72Opcions oi = o;
        tZ72DestiLlista desti = tZ72DestiLlistaImpressora;
        tZ72LISRDef::ExecutaDocument(ClasseLlista<tZ72LlistaDretsAcces_UsuariF>(), desti, oi, &impressora);
        ASSERT_TRUE(testsupport::Espera([] { return CuaImpressio()->Count() == 0 && !CuaImpressio()->TeFil(); }, 30000));
        imprès = cups.TextNou(cola, abans, usuari);
    }
    EXPECT_TRUE(imprès.contains(usuari)) << imprès.toStdString();
    delete f;
}

TEST_P(LlistesAdministracio, PerUserAccessWindowWritesAChangedGroupAndPrintsItInTheReportLanguage)
{
    ASSERT_TRUE(context.ConnexioComu().ExecSQL(QStringLiteral("INSERT INTO USUARIOS (U_CODIGO,U_NOMBRE,U_SUPER) VALUES "
                                                              "('ANA','Ana','N')")))
        << context.ConnexioComu().LastError().message.toStdString();
    const auto grupAna = [this] {
        dal::Query q(Empresa(), QStringLiteral("SELECT A_GRUPO FROM KDACU WHERE A_CODIGO='ANA'"));
        EXPECT_TRUE(q.Open()) << q.LastError().message.toStdString();
        return q.Eof() ? QString() : q.Value(0).toString().trimmed();
    };
    TZ72DretsAccesUsuarimff* f = CreaFinestra<TZ72DretsAccesUsuarimff>(OperacioDretsAccesUsuari, tZ72Opcions());
    ASSERT_NE(f, nullptr);
    int fila = -1;
    for (int i = 0; i < f->Reixa->rowCount(); ++i)
        if (f->Reixa->item(i, 0)->text() == QLatin1String("ANA"))
            fila = i;
    ASSERT_GT(fila, 0);
    auto* combo = qobject_cast<QComboBox*>(f->Reixa->cellWidget(fila, 2));
    ASSERT_NE(combo, nullptr);
    const int lectura = combo->findText(f->BackEnd->DonaNomAccesSegonsIdiomaActiu(QStringLiteral("Sólo Lectura")));
    ASSERT_GE(lectura, 0);
    combo->setCurrentIndex(lectura);
    ASSERT_TRUE(f->Grava());
    EXPECT_EQ(grupAna(), QStringLiteral("Sólo Lectura"));
    // The report gets the Spanish name of the group whatever the screen shows.
    const tZ72Opcions o = f->OpcionsInforme();
    EXPECT_EQ(o.fBuscaValorOpcio(QStringLiteral("USUARIO %1").arg(fila + 1)).toString(),
              QStringLiteral("ANA") + S + QStringLiteral("Ana") + S + QStringLiteral("Sólo Lectura"));
    delete f;
}

EMPRESA_PROVA_MOTORS(LlistesAdministracio);

}  // namespace
