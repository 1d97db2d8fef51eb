/*
 * Chooses which budget pays a price and moves the amounts between the budgets and a payment
 * record. The budgets come in by reference and change together with the record, so a later refund
 * works from what was taken and not from the price of that moment.
 */
#include "props/PropPayment.h"

PropPayment::Currency PropPayment::currencyFor(int goldBudget, int rubyBudget, PropPrice price) {
    if (goldBudget >= price.gold) return Currency::Gold;
    if (rubyBudget >= price.ruby) return Currency::Ruby;
    return Currency::None;
}

int PropPayment::shownPriceFor(int goldBudget, PropPrice price) {
    return goldBudget < price.gold ? price.ruby : price.gold;
}

// With 600 gold and a price of 500 gold or 1 ruby this leaves 100 gold and records Gold, 500.
PropPayment PropPayment::charge(int& goldBudget, int& rubyBudget, PropPrice price) {
    PropPayment payment;
    payment.currency = currencyFor(goldBudget, rubyBudget, price);
    switch (payment.currency) {
        case Currency::Gold:
            payment.amount = price.gold;
            goldBudget -= price.gold;
            break;
        case Currency::Ruby:
            payment.amount = price.ruby;
            rubyBudget -= price.ruby;
            break;
        case Currency::None:
            break;
    }
    return payment;
}

void PropPayment::refund(int& goldBudget, int& rubyBudget, PropPayment& payment) {
    if (payment.currency == Currency::Gold) goldBudget += payment.amount;
    if (payment.currency == Currency::Ruby) rubyBudget += payment.amount;
    // Emptying the record makes a second refund add nothing.
    payment = PropPayment();
}

bool PropPayment::switchToGold(int& goldBudget, int& rubyBudget, PropPrice price,
                               PropPayment& payment) {
    if (payment.currency != Currency::Ruby || goldBudget < price.gold) return false;
    // The rubies go back by the recorded amount, since the price passed now may differ from the
    // one charged.
    rubyBudget += payment.amount;
    goldBudget -= price.gold;
    payment.currency = Currency::Gold;
    payment.amount = price.gold;
    return true;
}
