#pragma once
// The angle of a drawing direction as the editor snaps it: twice the half-angle of the unit
// vector, in degrees from the +x axis (-180..180, y pointing down on the screen).

// The angle of the unit vector (X, Y); a vector pointing almost straight left (X <= -0.999)
// counts as 180 degrees when Y > 0 and as -180 otherwise.
double DirectionAngle(double X, double Y);
// The nearest multiple of 30 degrees, halves to the even multiple.
double SnapTo30(double Angle);
// The total of a turn by dragging as it is applied, in degrees: a total above 5 degrees within a
// tenth of 15 degrees of a multiple of 15 becomes that multiple; other totals, and every negative
// one, stay as they are.
double SnapTurnTotal(double Degrees);
