// Rights in the company acted on, through the back ends as the program wires them at start-up: a
// supervisor of company 0001 has no right in company 0002, and every action on 0002 from 0001
// (an archive restored over it, its deletion and renumbering, its duplicates listed, restored and
// deleted) is refused and leaves 0002 as it was; with the right given in 0002 the same back ends
// act on it.
#include "EmpresaProva.h"
#include "Z72.CopiaSeguretat.Zip.h"
#include "Z72.Core.DriverFirebird.h"
#include "Z72.Defs.DretsAcces.h"
#include "Z72.Operacions.CopiaSeguretat2_B.h"
#include "Z72.Operacions.Duplicat_B.h"
#include "Z72.Operacions.Recuperacio_B.h"
#include "Z72.Operacions.SeleccioEmpresa_B.h"
#include "Z72.Tractaments.CanviNumeroEmpresa_B.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

using empresaprova::EmpresaProva;

namespace {

class EmpresaActuada : public EmpresaProva {
protected:
    void SetUp() override
    {
        EmpresaProva::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        InstallaDretsAcces(*glob);
        context.SetLUsuari(U("ANA"));
        context.SetEsSupervisorReal(false);
        ASSERT_TRUE(carpeta.isValid());
        // The installation's archive key, as its supervisor makes it before the first archive
        // without a password.
        QString error;
        ASSERT_TRUE(DesaClauArxiuInstalacio(NovaClauArxiu(), error)) << error.toStdString();
        Executa(U("INSERT INTO KDACU (A_CODIGO,A_GRUPO) VALUES ('ANA',:g)"), {{"g", GrupAccesSupervisor}});
        Executa(U("UPDATE KDINI SET I_EMPRESA='Primera'"));
        Arxiu = Copia();
        ASSERT_FALSE(Arxiu.isEmpty());
        // Company 0002, where ANA has no group (the default group: none of these rights).
        context.TancaBDEmpresa();
        context.EsborraBDEmpresa(U("KD"), U("2026"), U("0002"));
        ASSERT_TRUE(context.CreaBDEmpresa(U("2026"), U("2"), false, te_edEstructura));
        ASSERT_TRUE(Empresa().ExecSQL(U("UPDATE KDINI SET I_EMPRESA='Segunda'")));
        ASSERT_TRUE(Empresa().Commit());
        context.SetNomEmpresa(U("Segunda"));
        if (EsFirebird()) {
            tZ72Duplicats duplicats(context);
            ASSERT_TRUE(duplicats.CreaCarpeta(U("C"))) << duplicats.Error.toStdString();
            QString fitxer;
            ASSERT_TRUE(duplicats.Duplica(U("C"), QDateTime(QDate(2026, 6, 1), QTime(10, 0, 0)), {}, fitxer))
                << duplicats.Error.toStdString();
            Dups << fitxer;
        }
        context.TancaBDEmpresa();
        ASSERT_TRUE(context.ObraBDEmpresa(U("2026"), U("0001")));
        if (EsFirebird()) {
            tZ72Duplicats duplicats(context);
            QString fitxer;
            ASSERT_TRUE(duplicats.Duplica(U("C"), QDateTime(QDate(2026, 6, 1), QTime(11, 0, 0)), {}, fitxer));
            Dups << fitxer;
        }
    }
    void TearDown() override
    {
        if (!context.ConnexioEmpresa().Connected() || context.NumEmpresa() != U("0001"))
            context.TancaBDEmpresa();
        for (const char* programa : {"KD", "KDTMP", "Q8"})
            for (const char* num : {"0002", "0007"})
                context.EsborraBDEmpresa(U(programa), U("2026"), U(num));
        for (const QString& f : std::as_const(Dups))
            QFile::remove(CarpetaDups() + f);
        EmpresaProva::TearDown();
    }

    QString CarpetaDups() const { return DonaRutaBDFireBird(tZ72Duplicats::Carpeta(U("C"))) + u'/'; }

    // A backup of the open company (0001); the archive's path.
    QString Copia()
    {
        tZ72Opcions o;
        o.fPosaValorOpcio(U("tipocopia"), 0);
        o.fPosaValorOpcio(U("check_datos"), U("S"));
        for (const char* nom : {"check_imagenes", "check_textoscorrespondencia", "check_documentos", "check_terminales",
                                "correoelectronico"})
            o.fPosaValorOpcio(U(nom), U("N"));
        o.fPosaValorOpcio(U("contraseña"), QString());
        o.fPosaValorOpcio(U("subdirdestino"), carpeta.path() + u'/');
        tZ72CopiaSeguretat_B copia(context, o, false);
        tZ72CopiaSeguretatEntorn entorn;
        entorn.Progres = [](qint64) { return false; };
        entorn.MostraError = [](int, const QString& text) { ADD_FAILURE() << text.toStdString(); };
        EXPECT_EQ(copia.Executa(entorn), csCopiaFeta);
        return copia.ArxiusCreats.value(0);
    }

    // The archive of 0001 restored over 0002 with no rights answer of the caller's (as an
    // unattended restore runs): the company restored, empty when none.
    QString RestauraSobre0002(QStringList& parMissatges)
    {
        tZ72Opcions o;
        o.fPosaValorOpcio(U("ruta"), carpeta.path() + u'/');
        o.fPosaValorOpcio(U("OP0"), QFileInfo(Arxiu).fileName());
        tZ72Recuperacio_B r(context, o);
        tZ72RecuperacioEntorn e;
        e.PreguntaClau = [](const tZ72Opcions&, int, QString&) { return false; };
        e.PreguntaEmpresaDesti = [](QString& empresa) {
            empresa = U("2");
            return true;
        };
        e.PreguntaReintentar = [](const QString&) { return false; };
        e.MostraError = [&](int id, const QString& text) { parMissatges << QString::number(id) + u':' + text; };
        r.Executa(e);
        return r.EmpresaDesti;
    }

    QString NomDe0002()
    {
        dal::Connection c;
        if (!context.ObraBDEmpresaDeterminada(U("KD"), U("2026"), U("0002"), c) || !c.Connected())
            return U("<no existe>");
        dal::Query q(c, U("SELECT I_EMPRESA FROM KDINI"));
        return q.Open() && !q.Eof() ? q.Value(0).toString().trimmed() : U("<error>");
    }

    // The duplicate entry of a company on disk C, not Valid() when the list has none.
    tZ72Duplicat DuplicatDe(const QStringList& parLlista, const char* parEmpresa)
    {
        for (const QString& e : parLlista) {
            const tZ72Duplicat d = tZ72Duplicat::Llegeix(e);
            if (d.Valid() && d.Empresa() == U(parEmpresa) && d.Exercici() == U("2026"))
                return d;
        }
        return {};
    }

    QTemporaryDir carpeta;
    QString Arxiu;
    QStringList Dups;
};

}  // namespace

TEST_P(EmpresaActuada, ASupervisorOfOneCompanyIsRefusedEveryActionOnAnother)
{
    ASSERT_NE(NivellAccesEnEmpresa(Empresa(), U("ANA"), kOperacioRecuperaCopia), AcNingun) << "ANA supervises 0001";
    tZ72Duplicats duplicats(context);
    const tZ72Duplicat de0002 = EsFirebird() ? DuplicatDe(duplicats.Llista(U("C")), "0002") : tZ72Duplicat();
    ASSERT_EQ(de0002.Valid(), EsFirebird());
    struct Cas {
        const char* Accio;
        bool NomesFirebird;
        std::function<bool()> Fet;  // true: the action was done
    };
    const Cas casos[] = {
        {"restore an archive over it", false,
         [&] {
             QStringList missatges;
             const bool fet = !RestauraSobre0002(missatges).isEmpty();
             EXPECT_EQ(missatges.size(), 1) << missatges.join(u'\n').toStdString();
             EXPECT_TRUE(missatges.value(0).startsWith(QString::number(kTextSenseDretDesti) + u':'))
                 << missatges.join(u'\n').toStdString();
             return fet;
         }},
        {"delete it", false,
         [&] { return tZ72SeleccioEmpresa_B(*glob, tZ72Opcions(), false).EsborraEmpresa(U("2026"), U("2"), U("Segunda")); }},
        {"renumber it", false,
         [&] {
             const tZ72CanviNumeroEmpresaResultat r = tZ72CanviNumeroEmpresa_B(*glob).Executa(U("2"), U("2026"), U("Segunda"), U("7"));
             EXPECT_EQ(r.TextMissatge, tZ72CanviNumeroEmpresa_B::TextSenseDretEmpresa);
             return r.Resultat != 2;
         }},
        {"list its duplicates", true,
         [&] { return DuplicatDe(duplicats.LlistaPermesa(U("C")), "0002").Valid(); }},
        {"restore its duplicate", true,
         [&] {
             dal::FirebirdService servei = duplicats.Servei();
             const bool fet = duplicats.Recupera(servei, de0002, U("C"), {});
             EXPECT_TRUE(duplicats.SenseDret) << duplicats.Error.toStdString();
             return fet;
         }},
        {"delete its duplicate", true,
         [&] {
             const bool fet = duplicats.Esborra(de0002, U("C"));
             EXPECT_TRUE(duplicats.SenseDret) << duplicats.Error.toStdString();
             return fet;
         }},
    };
    for (const Cas& c : casos) {
        if (c.NomesFirebird && !EsFirebird())
            continue;
        SCOPED_TRACE(c.Accio);
        EXPECT_FALSE(c.Fet());
        // 0002 as it was, 0001 still the open company.
        EXPECT_EQ(NomDe0002(), U("Segunda"));
        EXPECT_TRUE(context.ConnexioEmpresa().Connected());
        EXPECT_EQ(context.NumEmpresa(), U("0001"));
        if (EsFirebird()) {
            EXPECT_TRUE(QFileInfo::exists(CarpetaDups() + Dups.value(0)));
        }
    }
    // The open company's own duplicates stay his to act on.
    if (EsFirebird()) {
        EXPECT_TRUE(DuplicatDe(duplicats.LlistaPermesa(U("C")), "0001").Valid());
    }

    // Given the supervisor's group in 0002, the same back ends act on it.
    {
        dal::Connection c;
        ASSERT_TRUE(context.ObraBDEmpresaDeterminada(U("KD"), U("2026"), U("0002"), c));
        ASSERT_TRUE(c.ExecSQL(U("INSERT INTO KDACU (A_CODIGO,A_GRUPO) VALUES ('ANA',:g)"), {{"g", GrupAccesSupervisor}}));
        ASSERT_TRUE(c.Commit());
    }
    if (EsFirebird()) {
        EXPECT_TRUE(DuplicatDe(duplicats.LlistaPermesa(U("C")), "0002").Valid());
        EXPECT_TRUE(duplicats.Esborra(de0002, U("C"))) << duplicats.Error.toStdString();
        EXPECT_FALSE(QFileInfo::exists(CarpetaDups() + Dups.value(0)));
    }
    QStringList missatges;
    EXPECT_EQ(RestauraSobre0002(missatges), U("0002")) << missatges.join(u'\n').toStdString();
    EXPECT_EQ(NomDe0002(), U("Primera"));
}

EMPRESA_PROVA_MOTORS(EmpresaActuada);
