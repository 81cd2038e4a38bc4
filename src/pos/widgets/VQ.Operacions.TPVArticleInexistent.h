#pragma once
// The warning of the sale windows when a scanned article code does not exist: the code in the
// title, the system's warning icon and one button that closes it.
#include "Z72.Finestres.h"

class QLabel;
class tZ72Boto2Lin;

class TVQTPC_ArticleInexistentF : public TZ72FinestraF {
    Q_OBJECT
public:
    TVQTPC_ArticleInexistentF(QWidget* aOwner, int parNumFinestra, const tZ72Opcions& parOpcions);

    QLabel* ImageIcona = nullptr;
    QLabel* Titol = nullptr;
    tZ72Boto2Lin* BotoCancelar = nullptr;

    // Shows the warning for the code modally and frees it.
    static void MostraAvisArticleInexistent(const QString& parCodiArticle);
};
