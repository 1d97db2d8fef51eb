#pragma once

// How the prop panel pays for its rows out of the two working budgets (the
// pending gold and rubies of GameGroup while the menu is up). Plain values
// and rules, no nodes: the rows draw, these decide.
//
// A prop costs `gold` while the gold budget covers it, else `ruby` while the
// ruby budget covers that, else it cannot be had. Whatever was taken is kept
// in a PropPayment, and a refund or a switch gives back exactly that, so a
// row whose label changes later (the random row's draw) never refunds the
// wrong currency.

struct PropPrice {
    int gold = 0;
    int ruby = 0;
};

struct PropPayment {
    enum class Currency { None, Gold, Ruby };

    Currency currency = Currency::None;
    int amount = 0;

    bool isPaid() const { return currency != Currency::None; }
    bool paidInRubies() const { return currency == Currency::Ruby; }

    // The currency `price` would be paid in now: Gold, Ruby, or None when
    // neither budget covers it.
    static Currency currencyFor(int goldBudget, int rubyBudget, PropPrice price);
    // The price a row shows for `price` now: the gold price unless the gold
    // budget is short, then the ruby price (also when rubies are short too:
    // the tap then brings the shortage notice).
    static int shownPriceFor(int goldBudget, PropPrice price);

    // Takes `price` from the budgets (gold first, see above) and returns the
    // record; an empty record, with the budgets untouched, when neither covers it.
    static PropPayment charge(int& goldBudget, int& rubyBudget, PropPrice price);
    // Gives back what `payment` took and empties it. Nothing for an empty one.
    static void refund(int& goldBudget, int& rubyBudget, PropPayment& payment);
    // A ruby-paid record whose gold price the gold budget now covers is paid
    // in gold instead: its rubies go back, the gold is taken. True when it
    // switched; otherwise nothing changes.
    static bool switchToGold(int& goldBudget, int& rubyBudget, PropPrice price,
                             PropPayment& payment);
};
