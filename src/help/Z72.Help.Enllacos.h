#pragma once
// Help links as text: the in-program link syntax, the hiding of operation links in a page, the
// topic a followed link names, and what a clicked link asks for.
#include <QString>

// The numbers of an in-program link "#?tagmenu=M&tagfinestra=W&tagsheet=S&tagclick=C&tagfocus=F":
// index 0 M (menu item), 1 W (window), 2 S (page), 3 F (focus), 4 C (click); 0 when absent.
int ExecutaEnllacAjuda(const QString& parEnllac, int parIndex);

// Turns the links that start program operations into HTML comments.
QString AmagaEnllacosOperacio(const QString& parHtml);
// The source of a document that another topic will be appended to: every "</body>" preceded by
// exactly three line breaks.
QString PreparaConcatenacio(const QString& parHtml);

// The context a followed topic link names (an "#IDH_" anchor first, else the "IDH_" page);
// -1 when the link names no topic. A link to idh_00000.htm gives 0.
int ContextEnllacTopic(const QString& parEnllac);

// What a click on a help link asks for.
struct tZ72AccioEnllac {
    enum tTipus { Cap, Navegador, ProgramaExtern, PanellProgrames, Operacio, Topic };
    tTipus Tipus = Cap;
    QString Adreca;     // web address; in-program link value
    QString Programa;   // outside program as the page names it
    QString Arguments;  // its argument text
    int Context = -1;   // topic
};

// The maker's web site that help pages link to, with its scheme.
QString AdrecaWebFabricant();

// Classifies a clicked link. parAdreca is the link as the page writes it; parHtml the shown
// page's source (operation objects live there); parProducte and parCatala complete the add-ons
// page address. Web addresses are taken only with the http and https schemes.
tZ72AccioEnllac AnalitzaEnllacAjuda(const QString& parAdreca, const QString& parHtml, const QString& parProducte,
                                   bool parCatala);
