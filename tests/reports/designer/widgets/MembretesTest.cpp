// The company's letterheads on every engine: a new company opens the master, a cancelled designer
// stores nothing, a saved letterhead is the company's own from then on; letter, fax and footer kinds
// see the mail queue's table only while the designer is open, however it ends; a refused store says
// why and keeps the designer open with the changes.
#include "EmpresaProva.h"
#include "EnObrirModal.h"
#include "Llistats.GeneradorF.Membretes.h"
#include "Llistats.GeneradorF.h"
#include "Llistats.Motor.Document.h"
#include "Llistats.Motor.Fitxer.h"
#include "RespostesMissatges.h"
#include "Z72.Core.Data.h"
#include "Z72.Finestres.ConstructorExpressions.h"
#include "Z72.LlistesDef.Mestres.h"

#include <QApplication>
#include <QDir>

namespace {

using empresaprova::EmpresaProva;

class Membretes : public EmpresaProva {
protected:
    void SetUp() override
    {
        EmpresaProva::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        if (Valor(L("SELECT COUNT(*) FROM KDINI")).toInt() == 0)
            Executa(L("INSERT INTO KDINI (I_EMPRESA) VALUES ('EMPRESA DE PRUEBA')"));
        context.RefrescaValorsTaulaINI();
    }
    void TearDown() override
    {
        OnGravaMembreteEmpresa = &GravaMembreteEmpresa;
        EmpresaProva::TearDown();
    }
    // Opens the item's designer and runs the step in it; what the designer showed, its result,
    // and the dictionary's size while it was open.
    int Obre(int parTag, const std::function<void(tLLGeneradorF*)>& parPas)
    {
        EnObrir<tLLGeneradorF> pas([&](tLLGeneradorF* f) {
            Mostrat = GravaDocumentLlistat(*f->Document);
            TaulesObert = context.Taules.size();
            parPas(f);
        });
        const int r = EditaMembreteEmpresa(parTag);
        EXPECT_TRUE(pas.Fet());
        return r;
    }
    static void Cancela(tLLGeneradorF* f)
    {
        f->OnMissatge = [](int, int) { return 6; };
        f->reject();
    }
    QString Desat(const char* camp)
    {
        return Valor(L("SELECT ") + L(camp) + L(" FROM KDINI")).toString();
    }
    QByteArray Mostrat;
    size_t TaulesObert = 0;
};

// The master as the designer shows it in that mode.
QByteArray TextMaster(const QString& nom, tLLEditantMembrete mode)
{
    QByteArray b;
    EXPECT_TRUE(DonaStreamLlistatMaster(nom, b)) << nom.toStdString();
    tLLDocument d;
    EXPECT_TRUE(LlegeixDocumentLlistat(d, b, nullptr, true, nullptr));
    PreparaDocumentMembrete(d, mode);
    return GravaDocumentLlistat(d);
}

// A change the user makes: a list's band made taller, or the text of a rich-text page.
void Modifica(tLLGeneradorF* f, const QString& marca)
{
    if (f->EditantMembrete() == tLLem_MembreteLlistats) {
        f->Document->Informe(0)->Bandas->fGetBanda(0)->HeightCm = marca.toDouble();
        return;
    }
    for (int i = 0; i < f->Document->ComponentCount(); ++i)
        if (auto* fu = dynamic_cast<tLLFusionRTF*>(f->Document->Components(i)); fu && fu->ComponentCount() > 0)
            if (auto* r = dynamic_cast<tLLRTF*>(fu->Components(0)))
                r->Texto = "{\\rtf1\\ansi Membrete " + marca.toLatin1() + "}";
}
bool Conte(const QString& desat, const QString& marca)
{
    // A page's rich text is stored as hexadecimal bytes.
    return desat.contains(L("HeightCm = ") + marca)
           || desat.contains(QString::fromLatin1((L("Membrete ") + marca).toLatin1().toHex().toUpper()));
}

TEST_P(Membretes, TheMasterUntilTheCompanySavesItsOwn)
{
    const QByteArray master = TextMaster(L("Z72MembreteMasterLis"), tLLem_MembreteLlistats);
    EXPECT_TRUE(master.contains("TipoBanda")) << master.toStdString();
    // A new company: the master; cancelling stores nothing, so the master again.
    EXPECT_EQ(Obre(1027, &Cancela), QDialog::Rejected);
    EXPECT_EQ(Mostrat, master);
    EXPECT_TRUE(Desat("I_MEMBRETE").trimmed().isEmpty());
    // Changed and saved with OK: the company's own, in its column and in the settings cache.
    EXPECT_EQ(Obre(1027, [](tLLGeneradorF* f) {
                  f->Document->Informe(0)->Bandas->fGetBanda(0)->HeightCm = 2.25;
                  f->BotoINT->click();
              }),
              QDialog::Accepted);
    EXPECT_EQ(Mostrat, master);
    const QString propi = Desat("I_MEMBRETE");
    EXPECT_TRUE(propi.contains(L("HeightCm = 2.25"))) << propi.toStdString();
    EXPECT_EQ(context.ValorINI(L("I_MEMBRETE")).toString(), propi);
    // The next opening shows the company's own, not the master.
    Obre(1027, &Cancela);
    EXPECT_TRUE(Mostrat.contains("HeightCm = 2.25"));
    // The other kinds keep their masters.
    Obre(1029, &Cancela);
    EXPECT_EQ(Mostrat, TextMaster(L("Z72MembreteMasterTxt"), tLLem_MembreteTextes));
    EXPECT_TRUE(Mostrat.contains("tLLFusionRTF"));
    EXPECT_TRUE(Desat("I_MEMBRTXT").trimmed().isEmpty());
    // Any other code opens nothing.
    EXPECT_EQ(EditaMembreteEmpresa(1028), QDialog::Rejected);
}

TEST_P(Membretes, TheMailQueueTableOnlyWhileALetterIsDesigned)
{
    const size_t abans = context.Taules.size();
    struct Cas {
        int tag;
        bool spooler;
        const char* camp;
    };
    for (const Cas& c : {Cas{1027, false, "I_MEMBRETE"}, Cas{1029, false, "I_MEMBRTXT"}, Cas{1036, true, "I_MEMBRFAX"},
                         Cas{1037, true, "I_MEMBRCAR"}, Cas{1038, true, "I_PIEEMAIL"}}) {
        SCOPED_TRACE(c.tag);
        int campsSpooler = -1;
        QString nom;
        quint16 titol = 0;
        // Saved normally.
        Obre(c.tag, [&](tLLGeneradorF* f) {
            nom = context.Taules.back().Nom;
            campsSpooler = context.Taules.back().DefCamps.Count();
            titol = context.Taules.back().TitolFitxeriCamps;
            f->BotoINT->click();
        });
        EXPECT_EQ(TaulesObert, abans + (c.spooler ? 1 : 0));
        if (c.spooler) {
            EXPECT_EQ(nom, L("SPOOLER"));
            EXPECT_EQ(campsSpooler, 26);
            EXPECT_EQ(titol, 5539);
        }
        EXPECT_EQ(context.Taules.size(), abans);
        EXPECT_FALSE(Desat(c.camp).trimmed().isEmpty());
        // A store refused, then Cancel: gone as well, the setting as it was.
        const QString desat = Desat(c.camp);
        OnGravaMembreteEmpresa = [](tZ72DadesDeThread&, const tLLMembreteEmpresa&, const QByteArray&, QString& e) {
            e = L("disco lleno");
            return false;
        };
        RespostesMissatges respostes({L("Aceptar")});
        bool obertDespres = false;
        EXPECT_EQ(Obre(c.tag, [&](tLLGeneradorF* f) {
                      Modifica(f, L("3.5"));
                      f->BotoINT->click();
                      obertDespres = f->isVisible();
                      Cancela(f);
                  }),
                  QDialog::Rejected);
        EXPECT_TRUE(obertDespres);
        ASSERT_EQ(respostes.Textos.size(), 1);
        EXPECT_TRUE(respostes.Textos.first().contains(L("disco lleno"))) << respostes.Textos.first().toStdString();
        EXPECT_EQ(Desat(c.camp), desat);
        EXPECT_EQ(context.Taules.size(), abans);
        OnGravaMembreteEmpresa = &GravaMembreteEmpresa;
    }
}

TEST_P(Membretes, ARefusedStoreKeepsTheChangesForTheNextOk)
{
    OnGravaMembreteEmpresa = [](tZ72DadesDeThread&, const tLLMembreteEmpresa&, const QByteArray&, QString& e) {
        e = L("sin conexión");
        return false;
    };
    RespostesMissatges respostes({L("Aceptar")});
    EXPECT_EQ(Obre(1037, [](tLLGeneradorF* f) {
                  Modifica(f, L("4.75"));
                  f->BotoINT->click();
                  // The store works again: the same changes are stored with the next OK.
                  OnGravaMembreteEmpresa = &GravaMembreteEmpresa;
                  f->BotoINT->click();
              }),
              QDialog::Accepted);
    EXPECT_EQ(respostes.Textos.size(), 1);
    EXPECT_TRUE(Conte(Desat("I_MEMBRCAR"), L("4.75"))) << Desat("I_MEMBRCAR").toStdString();
}

TEST_P(Membretes, TheExpressionBuilderOffersTheSettingsRow)
{
    tZ72Opcions vistes;
    QStringList camps;
    const auto anterior = OnMostraConstructorExpressions;
    OnMostraConstructorExpressions = [&](int, tZ72Opcions& o) {
        vistes = o;
        if (auto* q = ObjecteDeHandle<dal::Query>(o.fBuscaValorOpcio(L("#querySQL#"))))
            for (int i = 0; i < q->FieldCount(); ++i)
                camps << q->FieldName(i).toUpper();
        return 1;
    };
    tZ72Opcions o;
    EXPECT_EQ(MostraConstructorExpressionsMembrete(o), 1);
    EXPECT_EQ(vistes.fBuscaValorOpcio(L("#tablas#")).toString(), L("KDINI"));
    EXPECT_TRUE(camps.contains(L("I_MEMBRCAR"))) << camps.join(u',').toStdString();
    // A letter's page that names its own tables keeps them: the settings and the mail queue.
    camps.clear();
    tZ72Opcions carta;
    carta.fPosaValorOpcio(L("#tablas#"), L("KDINI,SPOOLER"));
    MostraConstructorExpressionsMembrete(carta);
    EXPECT_EQ(vistes.fBuscaValorOpcio(L("#tablas#")).toString(), L("KDINI,SPOOLER"));
    EXPECT_TRUE(camps.isEmpty());
    OnMostraConstructorExpressions = anterior;
}

EMPRESA_PROVA_MOTORS(Membretes);

}  // namespace
