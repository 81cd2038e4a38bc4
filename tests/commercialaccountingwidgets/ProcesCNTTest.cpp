// The accounting transfer process as its window runs it: the questions and their defaults from
// the company settings, and the run for each kind of ending: delivered to a folder (marked),
// a complement that fails (nothing marked, the file kept), another workstation's run under way,
// direct posting not yet there, nothing to transfer.
#include "EmpresaProva.h"
#include "KD.Tractaments.KDCNCN.h"
#include "KD.Tractaments.KDCNCN.Lliurament.h"
#include "TestSupport.h"

#include <QFile>

using namespace empresaprova;

namespace {

class ProcesCNT : public EmpresaProva {
protected:
    void SetUp() override
    {
        EmpresaProva::SetUp();
        CreaVenedorZero();
        Executa(L("UPDATE KDINI SET I_EJERCIC=2026, I_SCVEIVA=47700000, I_CNT_GFAC='V', I_CNT_GREB='S', I_CNT_VEN='N', "
                  "I_CNT_FECH='F'"));
        context.RefrescaValorsTaulaINI();
        Executa(L("INSERT INTO KDCLI (C_NUMERO,C_EMPRESA,C_RIESGO,C_IMPAGADO) VALUES (1,'BAR',0,0)"));
        Executa(L("INSERT INTO KDFAC (F_CANAL,F_SERIE,F_NUM_FAC,F_FECH_FAC,F_STATUS,F_NUM_CLI,F_SBC_CLPR,F_NOM_CLPR,F_B_IMPO1,"
                  "F_T_IVA1,F_IMP_IVA1,F_IMP_IVA,F_IMP_DEP1,F_TOTAL,F_FOR_PAGO) VALUES "
                  "('C','A',1,'2026-03-10',1,1,43000001,'BAR',100,21,21,21,100,121,'0100000')"));
        const QString dades = testsupport::SourceDir() + L("/tests/data/comptabilitat/");
        QFile::copy(dades + L("JXQ8PRJ.EXE"), root.file(L("JXQ8PRJ.EXE")));
        QFile::setPermissions(root.file(L("JXQ8PRJ.EXE")), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    tZ72ParemetresProces Executa(const QString& desti, const QString& arxiu, const QString& serie = QString(),
                                 const QVariantMap& altres = {})
    {
        TKDCNCNF proces;
        tZ72ParemetresProces p;
        p.Thread = &context;
        p.Opcions.fPosaValorOpcio(L("DestinoContabilizacion"), desti);
        p.Opcions.fPosaValorOpcio(L("ArchivoaGenerar"), arxiu);
        p.Opcions.fPosaValorOpcio(L("Serie"), serie);
        p.Opcions.fPosaValorOpcio(L("FacturasVentasSN"), L("S"));
        p.Opcions.fPosaValorOpcio(L("CobrosSN"), L("S"));
        p.Opcions.fPosaValorOpcio(L("ContabilizarConFechaDocumento"), L("N"));
        p.Opcions.fPosaValorOpcio(L("FechaContabilizacion"), QDate(2026, 3, 31));
        for (auto it = altres.cbegin(); it != altres.cend(); ++it)
            p.Opcions.fPosaValorOpcio(it.key(), it.value());
        proces.ExecutaProces(p);
        return p;
    }
    using EmpresaProva::Executa;
    int Pendents() { return Valor(L("SELECT COUNT(*) FROM KDFAC WHERE F_STATUS=1")).toInt(); }
};

TEST_P(ProcesCNT, QuestionsFollowTheCompanySettings)
{
    TKDCNCNF proces;
    tZ72LisrDefArrayObjecteFormulari q = proces.DefineixPreguntes(&context);
    ASSERT_EQ(q.size(), 21);
    const auto pregunta = [&](const char* nom) {
        for (const auto& x : q)
            if (x.Name == L(nom))
                return x;
        ADD_FAILURE() << "no question " << nom;
        return tZ72DialegDefObjecteFormulari();
    };
    // The check of a transfer file goes with direct posting; its file only when it is asked.
    EXPECT_EQ(pregunta("ComprobarArchivoTraspaso").FormulaVisible, pregunta("NumeroEmpresaDRAVIK").FormulaVisible);
    EXPECT_TRUE(pregunta("ArchivoaComprobar").FormulaEnabled.contains(L("ComprobarArchivoTraspaso.Checked")));
    // This product: purchases are never offered.
    EXPECT_EQ(pregunta("FacturasComprasSN").FormulaVisible, L("(1=2)"));
    EXPECT_EQ(pregunta("FacturasComprasSN").ValorPredefinit.toString(), L("N"));
    EXPECT_EQ(pregunta("FacturasVentasSN").ValorPredefinit.toString(), L("S"));
    EXPECT_EQ(pregunta("CobrosSN").FormulaEnabled, L("(1=1)"));
    EXPECT_EQ(pregunta("ContabilizarConFechaDocumento").ValorPredefinit.toString(), L("_"));
    // The working date (today while the user has none).
    EXPECT_EQ(pregunta("FechaContabilizacion").ValorPredefinit.toDate(),
              context.DataUsuari().isValid() ? context.DataUsuari().date() : QDate::currentDate());
    EXPECT_EQ(pregunta("ArchivoaGenerar").ValorPredefinit.toString(), L("KDCNTA0001.TXT"));
    EXPECT_EQ(pregunta("{MostrarOperacionEnProceso}").ValorPredefinit.toString(), L("S"));

    Executa(L("UPDATE KDINI SET I_CNT_GFAC='C', I_CNT_FECH='D'"));
    context.RefrescaValorsTaulaINI();
    TKDCNCNF altre;
    q = altre.DefineixPreguntes(&context);
    EXPECT_EQ(pregunta("FacturasVentasSN").ValorPredefinit.toString(), L("N"));
    EXPECT_EQ(pregunta("FacturasVentasSN").FormulaEnabled, L("(1=2)"));
    EXPECT_EQ(pregunta("ContabilizarConFechaDocumento").ValorPredefinit.toString(), L("S"));
    EXPECT_FALSE(pregunta("FechaContabilizacion").ValorPredefinit.isValid());
}

TEST_P(ProcesCNT, EachEndingMarksOnlyWhatWasDelivered)
{
    // Direct posting: a blank accounting company is asked for again; past the check, an
    // accounting company that cannot be opened is named, the file kept and named, nothing marked.
    tZ72ParemetresProces p = Executa(L("9998"), L("X.TXT"));
    EXPECT_EQ(p.Resultat, rp_ContinuaPreguntes);
    EXPECT_EQ(p.ControlAEnfocar, L("NumeroEmpresaDRAVIK"));
    EXPECT_TRUE(p.DialegDescripcio.toString().contains(L("empresa de contabilidad"))) << p.DialegDescripcio.toString().toStdString();
    // Text 6156 names the company in its first marker and the fiscal year in its second.
    const QString noOberta = L("No se puede abrir la empresa de contabilidad 0077 del ejercicio ") + context.Exercici() + u'.';
    p = Executa(L("9998"), L("X.TXT"), QString(),
                {{L("{ResultadoDialogoConfirmacion}"), L("mryes")}, {L("NumeroEmpresaDRAVIK"), L("0077")}});
    EXPECT_EQ(p.Resultat, rp_ContinuaPreguntes);
    EXPECT_EQ(p.DialegDescripcio.toString().section(u'\n', 0, 0), noOberta) << p.DialegDescripcio.toString().toStdString();
    const QString quedat = p.DialegDescripcio.toString().section(u'\n', -1);
    EXPECT_TRUE(QFile::exists(quedat)) << quedat.toStdString();
    QFile::remove(quedat);
    // The check of a transfer file against that company says the same.
    p = Executa(L("9998"), L("X.TXT"), QString(),
                {{L("{ResultadoDialogoConfirmacion}"), L("mryes")}, {L("NumeroEmpresaDRAVIK"), L("0077")},
                 {L("ComprobarArchivoTraspaso"), L("S")}, {L("ArchivoaComprobar"), root.file(L("X.TXT"))}});
    EXPECT_EQ(p.Resultat, rp_ContinuaPreguntes);
    EXPECT_EQ(p.ControlAEnfocar, L("NumeroEmpresaDRAVIK"));
    EXPECT_EQ(p.DialegDescripcio.toString(), noOberta);
    p = Executa(L("9998"), L("X.TXT"), QString(), {{L("{ResultadoDialogoConfirmacion}"), L("mrNo")}});
    EXPECT_EQ(p.Resultat, rp_ContinuaPreguntes);
    EXPECT_EQ(p.ControlAEnfocar, L("NumeroEmpresaDRAVIK"));
    EXPECT_EQ(Pendents(), 1);

    // Another workstation's run under way.
    {
        tKDTraspasComptabilitat altre(context);
        ASSERT_TRUE(altre.Bloqueja());
        p = Executa(L("9997"), L("MARZO.TXT"));
        EXPECT_EQ(p.Resultat, rp_ContinuaPreguntes);
        EXPECT_TRUE(p.DialegDescripcio.toString().contains(context.LUsuari())) << p.DialegDescripcio.toString().toStdString();
        EXPECT_FALSE(QFile::exists(root.file(L("MARZO.TXT"))));
        EXPECT_EQ(Pendents(), 1);
    }

    // A complement that ends badly: reported, the file kept, nothing marked.
    QFile(root.file(L("falla"))).open(QIODevice::WriteOnly);
    p = Executa(L("9900;Q8"), root.file(L("Q8.TXT")));
    EXPECT_EQ(p.Resultat, rp_ContinuaPreguntes);
    EXPECT_TRUE(p.DialegDescripcio.toString().contains(L("4"))) << p.DialegDescripcio.toString().toStdString();
    EXPECT_TRUE(QFile::exists(root.file(L("Q8.TXT"))));
    EXPECT_EQ(Pendents(), 1);
    QFile::remove(root.file(L("falla")));

    // The complement ends well: marked.
    p = Executa(L("9900;Q8"), root.file(L("Q8.TXT")));
    EXPECT_EQ(p.Resultat, rp_Ok) << p.DialegDescripcio.toString().toStdString();
    EXPECT_EQ(Pendents(), 0);

    // Nothing left to transfer: said so.
    p = Executa(L("9997"), L("MARZO.TXT"));
    EXPECT_EQ(p.Resultat, rp_ContinuaPreguntes);
    EXPECT_TRUE(p.DialegDescripcio.toString().contains(L("traspasar"))) << p.DialegDescripcio.toString().toStdString();
    EXPECT_EQ(QFileInfo(root.file(L("MARZO.TXT"))).size(), 0);

    // To a folder named without one: the install root; marked once written.
    Executa(L("UPDATE KDFAC SET F_STATUS=1"));
    p = Executa(L("9997"), L("MARZO.TXT"));
    EXPECT_EQ(p.Resultat, rp_Ok) << p.DialegDescripcio.toString().toStdString();
    EXPECT_GT(QFileInfo(root.file(L("MARZO.TXT"))).size(), 0);
    EXPECT_EQ(Pendents(), 0);
}

EMPRESA_PROVA_MOTORS(ProcesCNT);

}  // namespace
