/*
 * Provides what the prompt tests share: a fixture that adds a language catalogue and some records
 * to the company database, and an object that takes the place of the main window, records the
 * messages it gets and answers questions. The fixture works in a fixed order: base set-up,
 * catalogue file, opening the catalogue, then the inserts. The tests compare against these exact
 * texts, codes and section numbers, so changing one here means changing their tables too.
 */
#pragma once
#include "EmpresaProva.h"
#include "Z72.Controls.Idioma.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

// A company database with a few records of the commercial tables and a small interface
// language catalogue holding the texts the field prompts read.
class PregProva : public empresaprova::EmpresaProva {
protected:
    void SetUp() override
    {
        EmpresaProva::SetUp();
        // A skip or a failed ASSERT in the base set-up only returns from that function. Without
        // this test the inserts would run with no usable database.
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_TRUE(fLang.isValid());
        // The file name has to match the ZP prefix and language 1 passed to ObraLlibreria below.
        QFile f(fLang.filePath(QStringLiteral("ZPLANG01.txt")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // One entry per line: number, tab, text. Entry 150 holds the twelve months split by $, and
        // entries 10546 and 10547 put a code before #. The literal is cut after \xb1 because the
        // following a would be read as part of the hex escape.
        f.write("100\tAviso\n108\tTodos\n109\tTodas\n110\tSerie de ventas\n125\tCliente de contado\n149\tSin mes\n"
                "150\tEnero$Febrero$Marzo$Abril$Mayo$Junio$Julio$Agosto$Septiembre$Octubre$Noviembre$Diciembre\n"
                "151\tNueva empresa\n152\tIdioma 1\n153\tIdioma 2\n159\tAnual\n155\t1er trimestre\n"
                "331\tTodos los niveles\n332\tNinguna\n334\tSubcuenta inexistente\n1047\tIdioma de la empresa\n"
                "4802\tAlemania\n4814\tEspa\xc3\xb1" "a\n4815\tPa\xc3\xadses Bajos\n4828\tSuecia\n10546\t1#Declaraci\xc3\xb3n ordinaria\n"
                "10547\t2#Declaraci\xc3\xb3n complementaria\n59902\tEnero\n59920\tAtrasos\n");
        // Closing writes out the buffered text, which must be on disk before the catalogue is
        // opened.
        f.close();
        ASSERT_TRUE(Idioma().ObraLlibreria(QStringLiteral("ZP"), false, 1, fLang.path() + QLatin1Char('/')));

        // A few records beside the company's record zeros.
        Executa(QStringLiteral("INSERT INTO KDSEC (S_NUMERO, S_NOMBRE) VALUES (:N, :D)"), {{"N", 100}, {"D", "Bebidas"}});
        // Sections 100 and 103 share their hundred while 3 and 200 lie outside it, which lets
        // tests tell a group filter from an exact section.
        Executa(QStringLiteral("INSERT INTO KDSEC (S_NUMERO, S_NOMBRE) VALUES (:N, :D)"), {{"N", 103}, {"D", "Refrescos"}});
        Executa(QStringLiteral("INSERT INTO KDSEC (S_NUMERO, S_NOMBRE) VALUES (:N, :D)"), {{"N", 200}, {"D", "Cocina"}});
        Executa(QStringLiteral("INSERT INTO KDSEC (S_NUMERO, S_NOMBRE) VALUES (:N, :D)"), {{"N", 3}, {"D", "Postres"}});
        Executa(QStringLiteral("INSERT INTO KDCLI (C_NUMERO, C_EMPRESA, C_NIF) VALUES (:N, :D, :F)"),
                {{"N", 12}, {"D", "Bar Sol"}, {"F", "B12345678"}});
        Executa(QStringLiteral("INSERT INTO KDCLI (C_NUMERO, C_EMPRESA, C_NIF) VALUES (:N, :D, :F)"),
                {{"N", 4500}, {"D", "Hotel Mar"}, {"F", "A00000001"}});
        Executa(QStringLiteral("INSERT INTO KDART (A_CODIGO, A_DESCRIP, A_REF_PROV, A_SECCION) VALUES (:C, :D, :R, :S)"),
                {{"C", "CAFE"}, {"D", "Caf\xc3\xa9 solo"}, {"R", "PRV-77"}, {"S", 3}});
        Executa(QStringLiteral("INSERT INTO KDART (A_CODIGO, A_DESCRIP, A_REF_PROV, A_SECCION) VALUES (:C, :D, :R, :S)"),
                {{"C", "AGUA"}, {"D", "Agua mineral"}, {"R", ""}, {"S", 103}});
        Executa(QStringLiteral("INSERT INTO KDART (A_CODIGO, A_DESCRIP, A_REF_PROV, A_SECCION) VALUES (:C, :D, :R, :S)"),
                {{"C", "ZUMO"}, {"D", "Zumo de naranja"}, {"R", ""}, {"S", 100}});
        // AGUA has no supplier reference, so the alternative code is its second way of being
        // found.
        Executa(QStringLiteral("INSERT INTO KDARA (D_CODIGO, D_CODADI) VALUES (:C, :A)"),
                {{"C", "AGUA"}, {"A", "8410000000017"}});
        Executa(QStringLiteral("INSERT INTO KDMCB (M_CODIGO, M_NOMBRE) VALUES (:C, :D)"), {{"C", "EU"}, {"D", "Euro"}});
        Executa(QStringLiteral("INSERT INTO KDMCB (M_CODIGO, M_NOMBRE) VALUES (:C, :D)"), {{"C", "US"}, {"D", "D\xc3\xb3lar"}});
    }

    void TearDown() override
    {
        // gtest calls TearDown even when SetUp stopped early, so this can run with no catalogue
        // opened. It comes before the fixture is destroyed, which is when fLang deletes the file.
        Idioma().TancaLlibreria();
        EmpresaProva::TearDown();
    }

    QTemporaryDir fLang;
};

// Framework messages that reached the main window.
class FinestraPrincipalProva : public QObject {
public:
    bool event(QEvent* e) override
    {
        if (e->type() > QEvent::User && e->type() < QEvent::MaxUser) {
            // The cast is unchecked, so events in the user range sent to this object must be
            // tZ72MissatgeEvent.
            auto* m = static_cast<tZ72MissatgeEvent*>(e);
            Rebuts << qMakePair(m->Numero(), m->WParam);
            // Message 1127 is a question; its answer goes back to the sender inside the event.
            if (m->Numero() == 1127)
                m->Resultat = RespostaPregunta;
            return true;
        }
        return QObject::event(e);
    }
    // Keeps number and parameter in order of arrival. Nothing here empties it, so a test clears it
    // when it wants only the next messages.
    QList<QPair<int, QVariant>> Rebuts;
    // 7 stands for No and 6 for Yes.
    qint64 RespostaPregunta = 7;
};
