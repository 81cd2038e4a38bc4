// The treatment of delivery notes: the answers refused as they are typed (a number that does not
// exist, the last below the first, a consumption number of the customer's own) and the runs
// refused with their message and question, writing nothing.
#include "EmpresaProva.h"
#include "EnObrirModal.h"
#include "KD.Operacions.VEGAF.h"
#include "Z72.Controls.Preg.h"
#include "Z72.Finestres.Tractament.h"
#include "Z72.FinestresDef.Tractament.h"
#include "Z72.Util.Hooks.h"

#include <QApplication>
#include <QDir>
#include <QHash>
#include <QLabel>
#include <QLineEdit>

using empresaprova::EmpresaProva;

namespace {

class TractamentAlbaransFinestra : public EmpresaProva {
protected:
    void SetUp() override
    {
        EmpresaProva::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        CreaVenedorZero();
        Executa(U("INSERT INTO KDCLI (C_NUMERO,C_EMPRESA) VALUES (7,'BAR CENTRAL')"));
        Executa(U("INSERT INTO KDART (A_CODIGO,A_DESCRIP,A_TIPO_IVA) VALUES ('X','X',1)"));
        for (int doc : {12, 15})
            Executa(U("INSERT INTO KDLIN (L_CANAL,L_SERIE,L_NUM_DOC,L_LINEA,L_NUM_ALB,L_NUM_CLI,L_DTO_GEN,L_DTO_PP,"
                      "L_FOR_PAGO,L_REM_BCO,L_FECH_DOC,L_CODIGO,L_DESCRIP,L_ATTR,L_TIPO_IVA,L_DTO,L_P_UNIT,L_CANTIDAD,"
                      "L_IMP_COM,L_IMP_BEN,L_ST_STOCK,L_USUARIO) VALUES ('C2','A',:d,1,:d,7,0,0,'',0,'2026-03-10',"
                      "'X','X',' ',1,0,5,2,0,0,1,'X')"),
                    {{U("d"), doc}});
    }
    int Linies() { return Valor(U("SELECT COUNT(*) FROM KDLIN WHERE L_CANAL='C2'")).toInt(); }
};

// Typed numbers are refused with their message; a consumption number need not be a delivery note.
TEST_P(TractamentAlbaransFinestra, TypedNumbersRefused)
{
    struct Cas {
        const char* pregunta;
        const char* inicial;
        const char* final;
        const char* clientFinal;
        int id;
    };
    const Cas casos[] = {
        {"DocumentoInicial", "12", "", "", 0},    {"DocumentoInicial", "13", "", "", 39970},
        {"DocumentoFinal", "15", "12", "", 39971}, {"DocumentoFinal", "12", "15", "", 0},
        {"DocumentoFinal", "", "40", "0", 0},     {"DocumentoFinal", "12", "9", "0", 39971},
        {"DocumentoFinal", "", "40", "7", 39970}, {"ClienteFinal", "99", "99", "", 0},
    };
    TKDVEGAF def;
    for (const Cas& c : casos) {
        SCOPED_TRACE(std::string(c.pregunta) + " " + c.inicial + "-" + c.final);
        tZ72Opcions r;
        r.fPosaValorOpcio(U("Canal"), U("C2"));
        r.fPosaValorOpcio(U("DocumentoInicial"), U(c.inicial));
        r.fPosaValorOpcio(U("DocumentoFinal"), U(c.final));
        r.fPosaValorOpcio(U("ClienteFinal"), U(c.clientFinal));
        QLineEdit control;
        control.setObjectName(U(c.pregunta));
        QString missatge;
        tZ72Opcions canvis;
        EXPECT_EQ(def.NotificacioCanviPregunta(&control, &context, missatge, canvis, r), c.id == 0);
        if (c.id != 0) {
            EXPECT_TRUE(missatge.contains(c.id == 39970 ? U("no existe") : U("menor"))) << missatge.toStdString();
        }
    }
}

// A run refused goes back to its question with the message and writes nothing; a good one closes.
TEST_P(TractamentAlbaransFinestra, RunsRefusedWithTheirQuestion)
{
    struct Cas {
        const char* nom;
        std::vector<std::pair<const char*, const char*>> respostes;
        tZ72ResultatProces resultat;
        int id;
        const char* pregunta;
        int linies;
    };
    const Cas casos[] = {
        {"target note missing", {{"Operacion", "0"}, {"ClienteFinal", "7"}, {"DocumentoFinal", "99"}},
         rp_ContinuaPreguntes, 40164, "FechaFinal", 2},
        {"condition not true or false", {{"Operacion", "1"}, {"Expresion_Condiciones", "L_CANTIDAD * 2"}},
         rp_ContinuaPreguntes, 40165, "Expresion_Condiciones", 2},
        {"to consumption", {{"Operacion", "0"}, {"ClienteInicial", "7"}, {"ClienteFinal", "0"}}, rp_Ok, 0, "", 0},
    };
    TKDVEGAF def;
    for (const Cas& c : casos) {
        SCOPED_TRACE(c.nom);
        tZ72ParemetresProces p;
        p.Thread = &context;
        for (const auto& [k, v] : c.respostes)
            p.Opcions.fPosaValorOpcio(U(k), U(v));
        def.ExecutaProces(p);
        EXPECT_EQ(p.Resultat, c.resultat);
        if (c.id != 0) {
            EXPECT_EQ(p.DialegDescripcio.toInt(), c.id);
            EXPECT_EQ(p.DialegTitol.toInt(), 100);
            EXPECT_EQ(p.ControlAEnfocar, U(c.pregunta));
        }
        EXPECT_EQ(Linies(), c.linies);
    }
    EXPECT_EQ(Valor(U("SELECT COUNT(*) FROM KDLIN WHERE L_CANAL='C4' AND L_NUM_CLI=7")).toInt(), 2);
}

}  // namespace

// Every question of the window shows with its label beside it, none over another: the prompts of
// the second column (the new customer) included, and each check box after its own caption.
TEST_P(TractamentAlbaransFinestra, EveryQuestionShowsBesideItsLabel)
{
    bool vist = false;
    EnObrir<TZ72TRARF> obre([&](TZ72TRARF* w) {
        vist = true;
        QApplication::processEvents();
        QHash<QWidget*, QLabel*> etiquetes;
        for (QLabel* l : w->findChildren<QLabel*>())
            if (l->buddy())
                etiquetes.insert(l->buddy(), l);
        // The rectangle of a label is its text's, not its widget's.
        const auto lloc = [w](QWidget* c, int ample = -1) {
            return QRect(c->mapTo(w, QPoint(0, 0)), QSize(ample < 0 ? c->width() : ample, c->height()));
        };
        QList<std::pair<QString, QRect>> rectangles;
        for (const char* nom : {"ClienteInicial", "ClienteFinal", "FechaInicial", "FechaFinal", "DocumentoInicial",
                                "DocumentoFinal", "Expresion_Condiciones", "AgruparDiferentesPrecios",
                                "OrdenarPorSecciones"}) {
            SCOPED_TRACE(nom);
            QWidget* c = w->findChild<QWidget*>(U(nom));
            if (!c) {
                ADD_FAILURE() << "missing";
                continue;
            }
            auto* preg = qobject_cast<tZ72Preg*>(c);
            QWidget* editor = preg ? static_cast<QWidget*>(preg->Editor()) : c;
            EXPECT_TRUE(editor->isVisible());
            EXPECT_GE(editor->width(), 16);
            EXPECT_LE(c->mapTo(w, QPoint(c->width(), 0)).x(), w->width());
            QLabel* l = etiquetes.value(editor);
            if (!l) {
                ADD_FAILURE() << "no label";
                continue;
            }
            EXPECT_TRUE(l->isVisible());
            const QRect rl = lloc(l, l->fontMetrics().horizontalAdvance(l->text()));
            const QRect rc = lloc(c);
            EXPECT_LE(rl.right(), rc.left()) << "label over its question";
            EXPECT_LT(qAbs(rl.center().y() - rc.center().y()), rc.height()) << "label off its row";
            rectangles.append({U(nom), rc});
            rectangles.append({U(nom) + U(" label"), rl});
        }
        for (int i = 0; i < rectangles.size(); ++i)
            for (int j = i + 1; j < rectangles.size(); ++j)
                EXPECT_FALSE(rectangles.at(i).second.intersects(rectangles.at(j).second))
                    << rectangles.at(i).first.toStdString() << " / " << rectangles.at(j).first.toStdString();
        const QString dir = qEnvironmentVariable("QUORVA_TEST_GRABS", root.path());
        w->grab().save(QDir(dir).filePath(U("KDVEGAF.png")));
        w->BotoESCClick();
    });
    MostraTractamentAlbarans(U("Tratamiento de albaranes"));
    EXPECT_TRUE(vist);
    EXPECT_EQ(Linies(), 2);
}

EMPRESA_PROVA_MOTORS(TractamentAlbaransFinestra);
