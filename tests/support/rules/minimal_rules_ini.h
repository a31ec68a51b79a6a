// A small but complete rules file in the game's own layout (the "rulesmd.ini"
// of a Yuri's Revenge installation): every required section, two playable
// sides with a construction yard, power, refinery, barracks and factory,
// infantry, vehicles, an aircraft, weapons, warheads, projectiles, ore, a
// superweapon and the land types. The simulation tests build on it.
#pragma once

#include <string_view>

namespace veldrun::testing {

// Sections refer to each other by name, so renaming one means changing its references too. MTNK,
// for example, is listed under [VehicleTypes], and its Primary=105mm leads to [105mm], which names
// the projectile Cannon and the warhead AP. Each Verses line holds eleven percentages; keep that
// count when adding a warhead. Some names in [General], such as GAAIRC, NARADR and GATECH, have no
// section here. Foundations are kept apart in kMinimalArtIni under the same section names, and
// kMinimalBattleModeIni gives other money limits: 2500 to 20000 against 5000 to 30000 here.
inline constexpr std::string_view kMinimalRulesIni = R"ini(
[General]
BaseUnit=AMCV,SMCV
HarvesterUnit=HARV,CMIN
Engineer=ENGINEER
Technician=CTECH
PadAircraft=ORCA
BuildSpeed=.7
RefundPercent=50%
VeteranRatio=3
VeteranCombat=1.1
VeteranSight=0
ReturnStructures=no
UnitsUnsellable=no
PrismType=ATESLA
PrismSupportMax=6
PrismSupportHeight=150
PrismSupportModifier=150%
DropPodWeapon=DropPodGun
PrerequisitePower=GAPOWR,NAPOWR
PrerequisiteFactory=GAWEAP,NAWEAP
PrerequisiteBarracks=GAPILE,NAHAND
PrerequisiteRadar=GAAIRC,NARADR
PrerequisiteTech=GATECH,NATECH
PrerequisiteProc=GAREFN,NAREFN
RadarEventSuppressionDistances=4,4,4,4,4,4,4
RadarEventVisibilityDurations=75,75,75,75,75,75,75
RadarEventDurations=150,150,150,150,150,150,150
AllyParaDropInf=E1,ENGINEER
AllyParaDropNum=8,2
SovParaDropInf=E2
SovParaDropNum=8
V3RocketType=V3
DMislType=DMISL

[AudioVisual]
ConditionRed=25%
ConditionYellow=50%
MessageDuration=12

[CombatDamage]
BallisticScatter=1.0
C4Warhead=Super
IvanWarhead=IvanWH
IvanDamage=2000
IvanTimedDelay=450
IvanIconFlickerRate=20
DeathWeapon=Explode
SplashList=H2O_EXP1,H2O_EXP2

[Radiation]
RadDurationMultiple=1
RadLevelMax=500
RadColor=0,255,0
RadSiteWarhead=RadSite

[AI]
BuildPower=GAPOWR,NAPOWR
BuildRefinery=GAREFN,NAREFN
BuildTech=GATECH,NATECH

[CrateRules]
CrateMaximum=256
CrateMinimum=1
CrateRadius=3.0
UnitCrateType=none
CrateImg=CRATE

[ElevationModel]
ElevationIncrement=4
ElevationIncrementBonus=1
ElevationBonusCap=2

[MultiplayerDialogSettings]
MinMoney=5000
Money=10000
MaxMoney=30000
MoneyIncrement=5000
MinUnitCount=1
UnitCount=10
MaxUnitCount=10
TechLevel=10
GameSpeed=4
Crates=yes
AlliesAllowed=yes

[Powerups]
Armor=10,ARMORCRATE,1.5,yes
Money=50,MONEYCRATE,2000,yes
Reveal=10,REVEALCRATE,,no

[Sides]
GDI=Americans,Alliance
Nod=Russians,Confederation
Civilian=Neutral,Special

[GDI]
UIName=Name:Allies

[Nod]
UIName=Name:Soviet

[Civilian]
UIName=Name:Civilian

[Countries]
0=Americans
1=Alliance
2=Russians
3=Confederation
4=Neutral
5=Special

[Americans]
UIName=Name:Americans
Side=GDI
Multiplay=yes
ListIndex=0

[Alliance]
UIName=Name:Alliance
Side=GDI
Multiplay=yes
ListIndex=2

[Russians]
UIName=Name:Russians
Side=Nod
Multiplay=yes
ListIndex=1

[Confederation]
UIName=Name:Confederation
Side=Nod
Multiplay=yes
ListIndex=3

[Neutral]
Side=Civilian
Multiplay=no

[Special]
Side=Civilian
Multiplay=no

[Colors]
Gold=43,239,255
DarkRed=0,255,255
DarkBlue=159,233,230
DarkGreen=85,230,189
Orange=25,230,255
DarkSky=134,241,237
Purple=200,179,186
Magenta=226,240,237
LightGrey=0,0,170

[BuildingTypes]
0=GACNST
1=GAPOWR
2=GAREFN
3=GAPILE
4=GAWEAP
5=NACNST
6=NAPOWR
7=NAREFN
8=NAHAND
9=NAWEAP
10=GAPILL
11=GAWALL

[InfantryTypes]
0=E1
1=E2
2=ENGINEER
3=DOG

[VehicleTypes]
0=AMCV
1=SMCV
2=HARV
3=CMIN
4=MTNK
5=HTNK

[AircraftTypes]
0=ORCA
1=PDPLANE

[TerrainTypes]
0=TREE01

[SmudgeTypes]
0=CR1

[Animations]
0=EXPLOSML
1=EXPLOMED

[VoxelAnims]
0=TIRE

[OverlayTypes]
0=GAWALL
1=GEM01

[Warheads]
0=AP
1=HE
2=SA
3=Super
4=IvanWH

[Tiberiums]
0=Riparius

[SuperWeaponTypes]
0=ParaDropSpecial

[GACNST]
UIName=Name:GACNST
Name=Allied Construction Yard
Strength=1000
Armor=concrete
TechLevel=0
Owner=Americans,Alliance
Cost=3000
Power=0
ConstructionYard=yes
Factory=BuildingType
BaseNormal=no
Sight=6
UndeploysInto=AMCV

[GAPOWR]
UIName=Name:GAPOWR
Strength=750
Armor=wood
TechLevel=1
Owner=Americans,Alliance
Cost=800
Power=200
Sight=4

[GAREFN]
Strength=900
Armor=wood
TechLevel=1
Owner=Americans,Alliance
Prerequisite=POWER
Cost=2000
Power=-50
Refinery=yes
FreeUnit=HARV
Dock=GAREFN

[GAPILE]
Strength=500
Armor=wood
TechLevel=1
Owner=Americans,Alliance
Prerequisite=POWER
Cost=500
Power=-10
Factory=InfantryType

[GAWEAP]
Strength=1000
Armor=steel
TechLevel=2
Owner=Americans,Alliance
Prerequisite=POWER,PROC
Cost=2000
Power=-25
Factory=UnitType
WeaponsFactory=yes

[NACNST]
Strength=1000
Armor=concrete
TechLevel=0
Owner=Russians,Confederation
Cost=3000
ConstructionYard=yes
Factory=BuildingType
UndeploysInto=SMCV

[NAPOWR]
Strength=750
Armor=wood
TechLevel=1
Owner=Russians,Confederation
Cost=600
Power=150

[NAREFN]
Strength=900
Armor=wood
TechLevel=1
Owner=Russians,Confederation
Prerequisite=POWER
Cost=2000
Power=-50
Refinery=yes
FreeUnit=HARV

[NAHAND]
Strength=500
Armor=wood
TechLevel=1
Owner=Russians,Confederation
Prerequisite=POWER
Cost=500
Factory=InfantryType

[NAWEAP]
Strength=1000
Armor=steel
TechLevel=2
Owner=Russians,Confederation
Prerequisite=POWER,PROC
Cost=2000
Factory=UnitType
WeaponsFactory=yes

[GAPILL]
Strength=400
Armor=concrete
TechLevel=2
Owner=Americans,Alliance
Prerequisite=GAPILE
Cost=500
Primary=M60
IsBaseDefense=yes
Sight=5

[GAWALL]
Strength=300
Armor=concrete
Wall=yes
Owner=Americans,Alliance
Cost=100

[E1]
UIName=Name:E1
Strength=125
Armor=none
TechLevel=1
Owner=Americans,Alliance
Prerequisite=BARRACKS
Cost=200
Primary=M60
Speed=4
Sight=5
Locomotor={4A582744-9839-11d1-B709-00A024DDAFD1}

[E2]
Strength=125
Armor=none
TechLevel=1
Owner=Russians,Confederation
Prerequisite=BARRACKS
Cost=100
Primary=M60
Speed=4
Sight=5
Locomotor={4A582744-9839-11d1-B709-00A024DDAFD1}

[ENGINEER]
Strength=75
Armor=none
TechLevel=1
Owner=Americans,Alliance,Russians,Confederation
Prerequisite=BARRACKS
Cost=500
Engineer=yes
Speed=4
Locomotor={4A582744-9839-11d1-B709-00A024DDAFD1}

[DOG]
Strength=100
Armor=none
TechLevel=1
Owner=Russians,Confederation
Prerequisite=BARRACKS
Cost=200
Primary=DogJaw
Speed=7
Locomotor={4A582744-9839-11d1-B709-00A024DDAFD1}

[AMCV]
Strength=1000
Armor=heavy
TechLevel=10
Owner=Americans,Alliance
Prerequisite=FACTORY,RADAR
Cost=3000
DeploysInto=GACNST
Speed=4
Crusher=yes
Locomotor={4A582741-9839-11d1-B709-00A024DDAFD1}

[SMCV]
Strength=1000
Armor=heavy
TechLevel=10
Owner=Russians,Confederation
Prerequisite=FACTORY,RADAR
Cost=3000
DeploysInto=NACNST
Speed=4
Crusher=yes
Locomotor={4A582741-9839-11d1-B709-00A024DDAFD1}

[HARV]
Strength=1000
Armor=heavy
TechLevel=1
Owner=Americans,Alliance,Russians,Confederation
Prerequisite=PROC,FACTORY
Cost=1400
Harvester=yes
Dock=GAREFN,NAREFN
Storage=40
Speed=5
Crusher=yes
Locomotor={4A582741-9839-11d1-B709-00A024DDAFD1}

[CMIN]
Strength=1000
Armor=heavy
TechLevel=-1
Harvester=yes
Speed=5
Locomotor={4A582741-9839-11d1-B709-00A024DDAFD1}

[MTNK]
UIName=Name:MTNK
Strength=300
Armor=heavy
TechLevel=2
Owner=Americans,Alliance
Prerequisite=FACTORY
Cost=700
Primary=105mm
Turret=yes
ROT=5
Speed=6
Crusher=yes
Sight=6
Locomotor={4A582741-9839-11d1-B709-00A024DDAFD1}

[HTNK]
Strength=400
Armor=heavy
TechLevel=2
Owner=Russians,Confederation
Prerequisite=FACTORY
Cost=900
Primary=105mm
Turret=yes
ROT=5
Speed=5
Crusher=yes
Locomotor={4A582741-9839-11d1-B709-00A024DDAFD1}

[ORCA]
Strength=150
Armor=light
TechLevel=-1
Primary=Maverick
Landable=yes
Speed=14
Locomotor={4A582746-9839-11d1-B709-00A024DDAFD1}

[PDPLANE]
Strength=500
Armor=light
TechLevel=-1
Primary=ParaDropWeapon
Speed=18
Locomotor={4A582746-9839-11d1-B709-00A024DDAFD1}

[TREE01]
Strength=800
Immune=no

[CR1]
Crater=yes
Width=1
Height=1

[TIRE]
Duration=30
Elasticity=0.5

[GEM01]
Tiberium=yes
Land=Tiberium

[Riparius]
Value=25

[ParaDropSpecial]
UIName=Name:ParaDrop
Type=ParaDrop
RechargeTime=7
IsPowered=no
SidebarImage=PARAICON

[M60]
Damage=15
ROF=20
Range=4
Projectile=Invisible
Speed=100
Warhead=SA
Report=GIGun

[105mm]
Damage=65
ROF=65
Range=5.75
Projectile=Cannon
Speed=40
Warhead=AP
Anim=VTMUZZLE

[DogJaw]
Damage=100
ROF=20
Range=1.5
Projectile=Invisible
Warhead=HE

[Maverick]
Damage=100
ROF=60
Range=8
Projectile=Invisible
Warhead=HE

[ParaDropWeapon]
Damage=1
Range=1
Projectile=Invisible
Warhead=HE

[DropPodGun]
Damage=10
Range=3
Projectile=Invisible
Warhead=SA

[Invisible]
Inviso=yes
Image=none

[Cannon]
Arcing=no
Image=120MM
ROT=0

[AP]
Verses=100%,100%,90%,70%,25%,40%,100%,50%,25%,0%,0%
InfDeath=3

[HE]
CellSpread=1
PercentAtMax=.5
Verses=90%,75%,75%,75%,50%,25%,100%,20%,100%,100%,100%

[SA]
Verses=100%,50%,20%,10%,10%,10%,50%,10%,10%,100%,100%
InfDeath=1

[Super]
Verses=100%,100%,100%,100%,100%,100%,100%,100%,100%,100%,100%

[IvanWH]
Verses=100%,100%,100%,100%,100%,100%,100%,100%,100%,100%,100%
IvanBomb=yes

[Clear]
Foot=100%
Track=100%
Wheel=100%
Hover=100%
Float=0%
Buildable=yes

[Road]
Foot=100%
Track=100%
Wheel=100%
Buildable=yes

[Rough]
Foot=90%
Track=75%
Wheel=60%
Float=0%

[Water]
Foot=0%
Track=0%
Wheel=0%
Float=100%
Hover=100%

[Rock]
Foot=0%
Track=0%
Wheel=0%
Float=0%
Hover=0%

[Beach]
Foot=100%
Track=70%
Wheel=50%
Buildable=no
)ini";

// The art of the objects above ("artmd.ini").
inline constexpr std::string_view kMinimalArtIni = R"ini(
[GACNST]
Foundation=4x4
Buildup=GACNSTMK

[GAPOWR]
Foundation=2x2

[GAREFN]
Foundation=4x3

[GAPILE]
Foundation=2x2

[GAWEAP]
Foundation=5x3

[NACNST]
Foundation=4x4

[NAPOWR]
Foundation=2x2

[NAREFN]
Foundation=4x3

[NAHAND]
Foundation=3x3

[NAWEAP]
Foundation=5x3

[GAPILL]
Foundation=1x1

[GAWALL]
Foundation=1x1

[E1]
Sequence=E1Sequence

[E2]
Sequence=E1Sequence

[ENGINEER]
Sequence=E1Sequence

[DOG]
Sequence=DogSequence

[AMCV]
Voxel=yes

[SMCV]
Voxel=yes

[HARV]
Voxel=yes

[CMIN]
Voxel=yes

[MTNK]
Voxel=yes

[HTNK]
Voxel=yes

[ORCA]
Voxel=yes

[PDPLANE]
Voxel=yes

[TREE01]
Theater=yes

[CR1]
Theater=yes

[EXPLOSML]
Rate=300

[EXPLOMED]
Rate=300

[120MM]
Rotates=yes
)ini";

// The AI file ("aimd.ini").
inline constexpr std::string_view kMinimalAiIni = R"ini(
[TaskForces]

[ScriptTypes]

[TeamTypes]

[AITriggerTypes]
)ini";

// The rules file of the Battle game mode ("mpbattle.ini").
inline constexpr std::string_view kMinimalBattleModeIni = R"ini(
[MultiplayerDialogSettings]
MinMoney=2500
MaxMoney=20000
ShortGame=yes
)ini";

}  // namespace veldrun::testing
