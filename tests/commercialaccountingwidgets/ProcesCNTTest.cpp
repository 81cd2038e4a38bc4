// The accounting transfer process as its window runs it: the questions and their defaults from
// the company settings, and the run for each kind of ending: delivered to a folder the user
// chooses (marked, and said where), a complement that fails (nothing marked, the file kept),
// another workstation's run under way, an accounting company that does not open, nothing to
// transfer; posting only into an accounting company the user may post into; and the mailed
// archive, under the password the receiver is given apart, marked only once the mail is queued.
#include "ComptabilitatProva.h"
#include "EmpresaProva.h"
#include "KD.Tractaments.KDCNCN.h"
#include "KD.Tractaments.KDCNCN.Lliurament.h"
#include "RespostesMissatges.h"
#include "TestSupport.h"
#include "Z72.Core.Glob.h"
#include "Z72.Correu.EditAdjunts.h"
#include "Z72.Correu.Marques.h"
#include "Z72.Operacions.Correspondencia.h"
#include "Z72.Util.Secrets.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>

using namespace empresaprova;

namespace {

class ProcesCNT : public EmpresaProva {
protected:
    void SetUp() override
    {
        EmpresaProva::SetUp();
        CreaVenedorZero();
        Executa(L("UPDATE KDINI SET I_EJERCIC=2026, I_SCVEIVA=47700000, I_CNT_GFAC='V', I_CNT_GREB='S', I_CNT_VEN='N', "
                  "I_CNT_FECH='F', I_IVA_CAJA='N'"));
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
    void TearDown() override
    {
        TKDCNCNF::OnTriaFitxer = nullptr;
        EmpresaProva::TearDown();
    }
};

TEST_P(ProcesCNT, QuestionsFollowTheCompanySettings)
{
    TKDCNCNF proces;
    tZ72LisrDefArrayObjecteFormulari q = proces.DefineixPreguntes(&context);
    ASSERT_EQ(q.size(), 22);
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
    // The mailed archive's password: shown for mail and for a check, masked and never kept.
    EXPECT_TRUE(pregunta("ContrasenaArchivo").FormulaVisible.contains(L("'9999'")));
    EXPECT_TRUE(pregunta("ContrasenaArchivo").FormulaEnabled.contains(L("ComprobarArchivoTraspaso.Checked")));
    EXPECT_TRUE(EsPreguntaContrasenya(L("ContrasenaArchivo")));

    Executa(L("UPDATE KDINI SET I_CNT_GFAC='C', I_CNT_FECH='D'"));
    context.RefrescaValorsTaulaINI();
    TKDCNCNF altre;
    q = altre.DefineixPreguntes(&context);
    EXPECT_EQ(pregunta("FacturasVentasSN").ValorPredefinit.toString(), L("N"));
    EXPECT_EQ(pregunta("FacturasVentasSN").FormulaEnabled, L("(1=2)"));
    EXPECT_EQ(pregunta("ContabilizarConFechaDocumento").ValorPredefinit.toString(), L("S"));
    EXPECT_FALSE(pregunta("FechaContabilizacion").ValorPredefinit.isValid());
}

TEST_P(ProcesCNT, EachEndingMarksOnlyWhatWasDeliveredAndSaysWhatItDid)
{
    glob->OnTeDretEnEmpresa = [](const QString&, const QString&, qint32) { return true; };
    RespostesMissatges respostes({}, L("Aceptar"));
    // The direct posting's work file goes to a temporary folder of this test.
    QTemporaryDir temporal;
    const QByteArray tmpdir = qgetenv("TMPDIR");
    qputenv("TMPDIR", temporal.path().toLocal8Bit());
    const auto restaura = qScopeGuard([&] { qputenv("TMPDIR", tmpdir); });

    // Direct posting: a blank accounting company is asked for again; past the check, an
    // accounting company that cannot be opened is named, nothing is marked, and the work file goes.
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
    EXPECT_TRUE(p.DialegDescripcio.toString().contains(L("Se han contabilizado 0 asientos"))) << p.DialegDescripcio.toString().toStdString();
    EXPECT_EQ(QDir(temporal.path()).entryList(QDir::Files), QStringList());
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

    // The folder is asked once there is something to write, the file proposed as the answer gives
    // it (a bare name: the install root); a question left without an answer writes nothing and
    // goes back to the file's question.
    QStringList propostes;
    QString triat;
    TKDCNCNF::OnTriaFitxer = [&](const QString& parProposta) {
        propostes << parProposta;
        return triat;
    };
    p = Executa(L("9997"), L("MARZO.TXT"));
    EXPECT_EQ(p.Resultat, rp_ContinuaPreguntes);
    EXPECT_EQ(p.ControlAEnfocar, L("ArchivoaGenerar"));
    EXPECT_EQ(propostes, QStringList{root.file(L("MARZO.TXT"))});
    EXPECT_FALSE(QFile::exists(root.file(L("MARZO.TXT"))));
    EXPECT_EQ(Pendents(), 1);

    // Another workstation's run under way.
    {
        tKDTraspasComptabilitat altre(context);
        ASSERT_TRUE(altre.Bloqueja());
        p = Executa(L("9997"), L("MARZO.TXT"));
        EXPECT_EQ(p.Resultat, rp_ContinuaPreguntes);
        EXPECT_TRUE(p.DialegDescripcio.toString().contains(context.LUsuari())) << p.DialegDescripcio.toString().toStdString();
        EXPECT_EQ(propostes.size(), 1);  // not asked for a run that cannot go on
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

    // The complement ends well: marked, and said.
    p = Executa(L("9900;Q8"), root.file(L("Q8.TXT")));
    EXPECT_EQ(p.Resultat, rp_Ok) << p.DialegDescripcio.toString().toStdString();
    EXPECT_EQ(Pendents(), 0);
    ASSERT_FALSE(respostes.Textos.isEmpty());
    EXPECT_TRUE(respostes.Textos.last().contains(L("1 documentos marcados"))) << respostes.Textos.last().toStdString();

    // Nothing left to transfer: said so, and no folder asked.
    p = Executa(L("9997"), L("MARZO.TXT"));
    EXPECT_EQ(p.Resultat, rp_ContinuaPreguntes);
    EXPECT_TRUE(p.DialegDescripcio.toString().contains(L("traspasar"))) << p.DialegDescripcio.toString().toStdString();
    EXPECT_EQ(propostes.size(), 1);

    // To the folder chosen: written there, marked, and the run says where.
    Executa(L("UPDATE KDFAC SET F_STATUS=1"));
    QTemporaryDir carpeta;
    triat = carpeta.filePath(L("conta marzo.TXT"));
    p = Executa(L("9997"), L("MARZO.TXT"));
    EXPECT_EQ(p.Resultat, rp_Ok) << p.DialegDescripcio.toString().toStdString();
    EXPECT_GT(QFileInfo(triat).size(), 0);
    EXPECT_FALSE(QFile::exists(root.file(L("MARZO.TXT"))));
    EXPECT_EQ(Pendents(), 0);
    EXPECT_TRUE(respostes.Textos.last().contains(QDir::toNativeSeparators(triat))) << respostes.Textos.last().toStdString();
    EXPECT_TRUE(respostes.Textos.last().contains(L("1 documentos marcados"))) << respostes.Textos.last().toStdString();
    // A name of the other kind chosen: written in that kind.
    Executa(L("UPDATE KDFAC SET F_STATUS=1"));
    triat = carpeta.filePath(L("conta.txd"));
    p = Executa(L("9997"), L("MARZO.TXT"));
    EXPECT_EQ(p.Resultat, rp_Ok) << p.DialegDescripcio.toString().toStdString();
    QFile delimitat(triat);
    ASSERT_TRUE(delimitat.open(QIODevice::ReadOnly));
    EXPECT_TRUE(delimitat.readAll().startsWith("\"VER012\"\r\n\"V\""));
    EXPECT_EQ(Pendents(), 0);
}

// The accounting company posted into is one the user may post into, by the installation's rights
// in the company of that number: refused before anything is written, and by the back end itself.
TEST_P(ProcesCNT, PostsOnlyIntoACompanyTheUserMayPostInto)
{
    dal::Connection propia, aliena;
    ASSERT_EQ(CreaEmpresaComptabilitat(context, context.Exercici(), L("0008"), QDate(2026, 1, 1), propia), QString());
    ASSERT_EQ(CreaEmpresaComptabilitat(context, context.Exercici(), L("0009"), QDate(2026, 1, 1), aliena), QString());
    propia.Close();
    aliena.Close();
    const auto neteja = qScopeGuard([&] {
        context.EsborraBDEmpresa(L("JX"), context.Exercici(), L("0008"));
        context.EsborraBDEmpresa(L("JX"), context.Exercici(), L("0009"));
    });
    QStringList preguntes;
    glob->OnTeDretEnEmpresa = [&](const QString& parExercici, const QString& parEmpresa, qint32 parTag) {
        preguntes << parExercici + u'/' + parEmpresa + u'/' + QString::number(parTag);
        return parEmpresa != L("0009");
    };
    RespostesMissatges respostes({}, L("Aceptar"));
    const auto linies = [&](const QString& parEmpresa) {
        dal::Connection jx;
        if (!context.ObraBDEmpresaDeterminada(L("JX"), context.Exercici(), parEmpresa, jx))
            return -1;
        dal::Query q(jx, L("SELECT COUNT(*) FROM JXASS"));
        const int n = q.Open() && !q.Eof() ? q.Value(0).toInt() : -1;
        q.Close();
        jx.Close();
        return n;
    };
    for (const QVariantMap& altres : {QVariantMap{}, QVariantMap{{L("{ResultadoDialogoConfirmacion}"), L("mryes")}},
                                      QVariantMap{{L("ComprobarArchivoTraspaso"), L("S")}, {L("ArchivoaComprobar"), L("X.TXT")}}}) {
        QVariantMap a = altres;
        a.insert(L("NumeroEmpresaDRAVIK"), L("0009"));
        const tZ72ParemetresProces p = Executa(L("9998"), L("X.TXT"), QString(), a);
        EXPECT_EQ(p.Resultat, rp_ContinuaPreguntes);
        EXPECT_EQ(p.ControlAEnfocar, L("NumeroEmpresaDRAVIK"));
        EXPECT_EQ(p.DialegDescripcio.toString(), L("No tiene derecho a contabilizar en la empresa de contabilidad 0009."));
    }
    EXPECT_EQ(linies(L("0009")), 0);
    EXPECT_EQ(Pendents(), 1);
    EXPECT_TRUE(preguntes.contains(context.Exercici() + L("/0009/21065"))) << preguntes.join(u',').toStdString();
    // The back end refuses on its own too.
    const tKDRecepcioCNT r = RepFitxerCNT(context, root.file(L("X.TXT")), context.Exercici(), L("9"));
    EXPECT_TRUE(r.SenseDret);
    EXPECT_FALSE(r.Oberta);

    // Into the company the user may post into: posted, marked, and said.
    const tZ72ParemetresProces p = Executa(L("9998"), L("X.TXT"), QString(), {{L("NumeroEmpresaDRAVIK"), L("0008")}});
    EXPECT_EQ(p.Resultat, rp_Ok) << p.DialegDescripcio.toString().toStdString();
    EXPECT_EQ(linies(L("0008")), 3);
    EXPECT_EQ(Pendents(), 0);
    ASSERT_FALSE(respostes.Textos.isEmpty());
    EXPECT_EQ(respostes.Textos.last(), L("Se han contabilizado 1 asientos en la empresa de contabilidad 0008 (ejercicio ")
                                           + context.Exercici() + L("): 1 documentos marcados como traspasados."));
}

// The mail road: the archive under the password typed (refused without one), the documents
// marked only when the mail is put in the queue; a mail cleared leaves them pending. The archive
// opens with its password only, and its check reads it back.
TEST_P(ProcesCNT, TheMailedArchiveIsSealedAndMarkedOnlyOnceQueued)
{
    glob->OnTeDretEnEmpresa = [](const QString&, const QString&, qint32) { return true; };
    ASSERT_TRUE(context.ObraBDCorrespondencia());
    QWidget principal;
    GLOB().SetFinestraPrincipal(&principal);
    const auto neteja = qScopeGuard([&] {
        if (auto* f = TZ72Correspondencia::Finestra())
            delete f;
        TZ72Correspondencia::OnMissatge = nullptr;
        GLOB().SetFinestraPrincipal(nullptr);
        context.EsborraBDEmpresa(L("JX"), context.Exercici(), L("0008"));
    });
    const QString u = context.LUsuari();
    ASSERT_TRUE(context.ConnexioComu().ExecSQL(
        L("UPDATE USUARIOS SET U_E_MAIL='yo@quorva.test', U_SMTP_S='127.0.0.1:2525', U_SMTP_U='yo', U_SMTP_C=:K WHERE U_CODIGO=:U"),
        {{L("K"), XifraSecret(L("s3cret"), DadesAssociadesSecretUsuari(u, L("U_SMTP_C")))}, {L("U"), u}}));
    context.ConnexioComu().Commit();
    context.fOmpleValorsTaulaUSU(u);
    TZ72Correspondencia::OnMissatge = [](int, const QString&) { return 6; };  // yes
    RespostesMissatges respostes({}, L("Aceptar"));
    const QString clau = L("clau de l'Àngels 7");

    tZ72ParemetresProces p = Executa(L("9999"), L("KDCNTA0001.TXT"), QString(), {{L("ContrasenaArchivo"), L("curta")}});
    EXPECT_EQ(p.Resultat, rp_ContinuaPreguntes);
    EXPECT_EQ(p.ControlAEnfocar, L("ContrasenaArchivo"));
    EXPECT_EQ(TZ72Correspondencia::Finestra(), nullptr);

    const auto prepara = [&] {
        const tZ72ParemetresProces r = Executa(L("9999"), L("KDCNTA0001.TXT"), QString(), {{L("ContrasenaArchivo"), clau}});
        EXPECT_EQ(r.Resultat, rp_Ok) << r.DialegDescripcio.toString().toStdString();
        TZ72Correspondencia* f = TZ72Correspondencia::Finestra();
        EXPECT_NE(f, nullptr);
        return f;
    };
    // Prepared, then the sending cleared: nothing marked.
    TZ72Correspondencia* f = prepara();
    ASSERT_NE(f, nullptr);
    ASSERT_FALSE(respostes.Textos.isEmpty());
    EXPECT_TRUE(respostes.Textos.last().contains(L("contraseña"))) << respostes.Textos.last().toStdString();
    EXPECT_EQ(Pendents(), 1);
    f->BotoINIClick();
    EXPECT_EQ(Pendents(), 1);
    // Prepared again and the window closed: nothing marked.
    f = prepara();
    ASSERT_NE(f, nullptr);
    delete f;
    EXPECT_EQ(Pendents(), 1);

    // Prepared and queued: marked then.
    f = prepara();
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(f->EAdjuntar->Count(), 1);
    const QString arxiu = f->EAdjuntar->Llista().Adjunts().first().FitxersAdjunts.first().NomDisc;
    QTemporaryDir copia;
    ASSERT_TRUE(QFile::copy(arxiu, copia.filePath(L("A_CNT.ZQ8"))));
    f->EEmail->setText(L("gestoria@x.test"));
    EXPECT_EQ(Pendents(), 1);
    f->BotoFINClick();
    f->BotoFINClick();
    EXPECT_EQ(Pendents(), 0);

    // The archive opens with its password only; its check reads the transfer back.
    const QString enviat = copia.filePath(L("A_CNT.ZQ8"));
    RecuperaCapcaleraZip(enviat);
    EXPECT_EQ(testsupport::RunProgram(L("7z"), {L("t"), L("-p") + clau, enviat}).contains(L("Everything is Ok")), true);
    int codi = 0;
    testsupport::RunProgram(L("7z"), {L("t"), L("-pclau dolenta"), enviat}, &codi);
    EXPECT_NE(codi, 0);
    dal::Connection jx;
    ASSERT_EQ(CreaEmpresaComptabilitat(context, context.Exercici(), L("0008"), QDate(2026, 1, 1), jx), QString());
    jx.Close();
    for (const auto& [contrasenya, llegit] : {std::pair{clau, true}, std::pair{L("clau dolenta"), false}}) {
        p = Executa(L("9998"), L("X.TXT"), QString(),
                    {{L("NumeroEmpresaDRAVIK"), L("0008")}, {L("ComprobarArchivoTraspaso"), L("S")},
                     {L("ArchivoaComprobar"), enviat}, {L("ContrasenaArchivo"), contrasenya}});
        EXPECT_EQ(p.Resultat, rp_ContinuaPreguntes);
        EXPECT_EQ(p.DialegDescripcio.toString().contains(L("Asientos leídos: 1")), llegit) << p.DialegDescripcio.toString().toStdString();
        if (!llegit) {
            EXPECT_EQ(p.ControlAEnfocar, L("ContrasenaArchivo"));
        }
    }
}

// The texts a restaurant types, posted straight: accented names, an emoji (on the engine that
// holds it: MariaDB; the company's Firebird code page refuses it when typed) and line breaks in a
// sale's name and a customer's address. Every entry posts whole, the texts as typed but for what
// the file's code page lacks ("?") and the line breaks (blanks).
TEST_P(ProcesCNT, TextsAsTypedPostWhole)
{
    glob->OnTeDretEnEmpresa = [](const QString&, const QString&, qint32) { return true; };
    dal::Connection jx;
    ASSERT_EQ(CreaEmpresaComptabilitat(context, context.Exercici(), L("0008"), QDate(2026, 1, 1), jx), QString());
    const auto neteja = qScopeGuard([&] {
        jx.Close();
        context.EsborraBDEmpresa(L("JX"), context.Exercici(), L("0008"));
    });
    RespostesMissatges respostes({}, L("Aceptar"));
    const QString emoji = EsMySQL() ? L("Pizza 🍕 mesa 4\nTerraza") : L("Pizza mesa 4\nTerraza");
    Executa(L("UPDATE KDCLI SET C_EMPRESA=:e, C_NOM_FIS=:e, C_DOMICIL=:d WHERE C_NUMERO=1"),
            {{L("e"), L("Peña Àngels Ñoño")}, {L("d"), L("C/ Major, 1\r\nBaixos")}});
    Executa(L("UPDATE KDFAC SET F_NOM_CLPR=:n"), {{L("n"), L("Peña Àngels Ñoño")}});
    Executa(L("INSERT INTO KDCLI (C_NUMERO,C_EMPRESA,C_RIESGO,C_IMPAGADO) VALUES (0,'',0,0)"));
    Executa(L("INSERT INTO KDFAC (F_CANAL,F_SERIE,F_NUM_FAC,F_FECH_FAC,F_STATUS,F_NUM_CLI,F_SBC_CLPR,F_NOM_CLPR,F_B_IMPO1,"
              "F_T_IVA1,F_IMP_IVA1,F_IMP_IVA,F_IMP_DEP1,F_TOTAL,F_FOR_PAGO) VALUES "
              "('C','A',2,'2026-03-11',1,0,43000000,:n,10,10,1,1,10,11,'0100000')"),
            {{L("n"), emoji}});
    const tZ72ParemetresProces p = Executa(L("9998"), L("X.TXT"), QString(), {{L("NumeroEmpresaDRAVIK"), L("0008")}});
    EXPECT_EQ(p.Resultat, rp_Ok) << p.DialegDescripcio.toString().toStdString();
    EXPECT_EQ(Pendents(), 0);
    const auto text = [&](const char* sql) {
        QStringList r;
        dal::Query q(jx, L(sql));
        EXPECT_TRUE(q.Open()) << sql;
        for (; !q.Eof(); q.Next())
            r << q.Value(0).toString().trimmed();
        q.Close();
        jx.Commit();
        return r.join(u';');
    };
    EXPECT_EQ(text("SELECT COUNT(*) FROM JXASS"), L("6"));
    EXPECT_EQ(text("SELECT A_DESCRIP FROM JXASS WHERE A_SUBCNTA=43000000"),
              EsMySQL() ? L("N/F A     2 Pizza ? mesa") : L("N/F A     2 Pizza mesa 4"));
    EXPECT_EQ(text("SELECT S_CONCEPTO FROM JXSBC WHERE S_NUMERO=43000001"), L("Peña Àngels Ñoño"));
    EXPECT_EQ(text("SELECT S_DOMICIL FROM JXSBC WHERE S_NUMERO=43000001"), L("C/ Major, 1  Baixos"));
    ASSERT_FALSE(respostes.Textos.isEmpty());
    EXPECT_TRUE(respostes.Textos.last().contains(L("Se han contabilizado 2 asientos"))) << respostes.Textos.last().toStdString();
}

EMPRESA_PROVA_MOTORS(ProcesCNT);

}  // namespace
