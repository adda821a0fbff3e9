"""Reference values of the evaluator's functions from Python's math module.

Prints one line per case: the expression, a tab, and either the expected value (repr) or
"ERR <code>" for the error the evaluator must report. The arguments are drawn with a fixed seed,
a few hundred for each function, among them zeros, negatives, halves and values beyond the range.
"""
import math
import random

BOUND = 9.99999999e37
LN_BOUND = math.log(BOUND)

rng = random.Random(71)


def spread(n):
    """Arguments over many magnitudes and both signs, with the awkward ones included."""
    values = [0.0, -0.0, 1.0, -1.0, 0.5, -0.5, 2.5, -2.5, 1e-30, -1e-30, 1e30, -1e30, 87.4, 87.6, -87.6]
    while len(values) < n:
        kind = rng.random()
        if kind < 0.4:
            values.append(rng.uniform(-10, 10))
        elif kind < 0.6:
            values.append(rng.uniform(-1000, 1000))
        elif kind < 0.8:
            values.append(math.copysign(10 ** rng.uniform(-40, 40), rng.random() - 0.5))
        else:
            values.append(rng.randint(-50, 50) + rng.choice([0.0, 0.5, 0.25]))
    return values


def err(code):
    return ("ERR", code)


def in_range(v):
    return 1 / BOUND < abs(v) < BOUND


ONE = {
    "ARCTAN": math.atan,
    "COS": math.cos,
    "DEG": lambda x: x / math.pi * 180,
    "RAD": lambda x: x / 180 * math.pi,
    "SIN": math.sin,
    "TAN": math.tan,
    "ABS": abs,
    "EXP": lambda x: math.exp(x) if abs(x) < LN_BOUND else err(11),
    "LN": lambda x: math.log(x) if x > 0 else err(7),
    "LOGE": lambda x: math.log(x) if x > 0 else err(7),
    "LOG": lambda x: math.log10(x) if x > 0 else err(7),
    "LOG10": lambda x: math.log10(x) if x > 0 else err(7),
    "SQR": lambda x: x * x if in_range(x * x) else err(11),
    "SQRT": lambda x: math.sqrt(x) if x >= 0 else err(8),
    "FRAC": lambda x: x - math.trunc(x),
    "INT": lambda x: float(math.trunc(x)),
    "ROUND": lambda x: float(round(x)),
    "SGN": lambda x: 1.0 if x >= 0 else -1.0,
}


def emit(expression, expected):
    if isinstance(expected, tuple):
        print(f"{expression}\tERR {expected[1]}")
    else:
        print(f"{expression}\t{expected!r}")


def main():
    for name, f in ONE.items():
        for x in spread(300):
            if name in ("COS", "SIN", "TAN") and abs(x) > 1e15:
                continue  # argument reduction beyond 2^53 says nothing about the function
            emit(f"{name}({x!r})", f(x))
    for name, value in (("PI", math.pi), ("E", math.e), ("TRUE", 1.0), ("FALSE", 0.0)):
        emit(name, value)
        emit(name + "()", value)
    for _ in range(300):
        args = [rng.uniform(-1e6, 1e6) for _ in range(rng.randint(2, 17))]
        text = ",".join(repr(a) for a in args)
        emit(f"MAX({text})", max(args))
        emit(f"MIN({text})", min(args))
    for _ in range(300):
        args = [rng.choice([0.0, 1.0, 1.0, 0.0, 2.0, -1.0, 0.5]) if rng.random() < 0.1 else rng.choice([0.0, 1.0])
                for _ in range(rng.randint(2, 17))]
        text = ",".join(repr(a) for a in args)
        boolean = all(a in (0.0, 1.0) for a in args)
        emit(f"AND({text})", (1.0 if all(a == 1 for a in args) else 0.0) if boolean else err(14))
        emit(f"OR({text})", (1.0 if any(a == 1 for a in args) else 0.0) if boolean else err(14))
        pair = args[:2]
        emit(f"XOR({pair[0]!r},{pair[1]!r})",
             (1.0 if (pair[0] == 1) != (pair[1] == 1) else 0.0) if all(a in (0.0, 1.0) for a in pair) else err(14))


main()
